#include "main/ports/port_actions.h"

#include "main/ports/endpoint_rows.h"

namespace pelvo {

void PortActions::setApp(AppWindowInterface* app)
{
    if (m_app == app)
        return;
    m_app = app;
    emit appChanged();
}

void PortActions::editEndpoint(int endpointId, const QString& port, const QString& transport,
                               const QString& protocol, const QString& purpose)
{
    if (!m_app)
        return;
    auto* ports = m_app->ports();
    ports->setEditingEndpointId(endpointId);
    ports->setEndpointPort(port);
    ports->setEndpointTransport(transport_index(transport.toStdString()));
    ports->setEndpointProtocol(protocol);
    ports->setEndpointPurpose(purpose);
}

void PortActions::copySshCommand(const QString& command)
{
    if (!m_app)
        return;
    if (command.isEmpty()) {
        const QString refusal = QString::fromUtf8(kUnsafeHostForSsh);
        m_app->ports()->setPortsDialogMessage(refusal);
        m_app->status()->setStatusMessage(refusal);
        m_app->status()->setStatusIsError(true);
        return;
    }
    m_app->copyText(command, QStringLiteral("SSH command"));
}

}  // namespace pelvo
