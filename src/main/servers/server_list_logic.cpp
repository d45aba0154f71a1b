#include "main/servers/server_list_logic.h"

#include <string>
#include <vector>

#include "main/servers/server_list_rules.h"
#include "main/window/qt_text.h"
#include "storage/tags.h"

namespace pelvo {

void ServerListLogic::setApp(AppWindowInterface* app)
{
    if (m_app == app)
        return;
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_app = app;
    if (app) {
        auto* s = app->servers();
        const auto texts = [this] { refreshTexts(); };
        const auto captions = [this] { refreshCaptions(); };
        m_connections = {
            connect(s, &ServersController::showHiddenServersChanged, this, texts),
            connect(s, &ServersController::serverTagFilterChanged, this, texts),
            connect(s, &ServersController::hiddenServerCountChanged, this, texts),
            connect(s, &ServersController::serverListHasRowsChanged, this, texts),
            connect(s, &ServersController::serverColumnTitlesChanged, this, captions),
            connect(s, &ServersController::serverCustomColumnCountChanged, this, captions),
        };
    }
    refreshTexts();
    refreshCaptions();
    emit appChanged();
}

void ServerListLogic::refreshTexts()
{
    bool hidden = false;
    bool any = false;
    int hiddenCount = 0;
    std::string tag;
    if (m_app) {
        const auto* s = m_app->servers();
        hidden = s->showHiddenServers();
        any = s->serverListHasRows();
        hiddenCount = s->hiddenServerCount();
        tag = s->serverTagFilter().toStdString();
    }
    QString title = to_qstring(servers::list_title(hidden, tag));
    QString tagCaption = to_qstring(servers::tag_filter_caption(tag));
    QString toggle = to_qstring(servers::hidden_toggle_caption(hidden, hiddenCount));
    QString empty = to_qstring(servers::empty_list_text(hidden, any));
    if (title == m_title && tagCaption == m_tagFilterCaption && toggle == m_hiddenToggleCaption && empty == m_emptyText)
        return;
    m_title = std::move(title);
    m_tagFilterCaption = std::move(tagCaption);
    m_hiddenToggleCaption = std::move(toggle);
    m_emptyText = std::move(empty);
    emit textsChanged();
}

void ServerListLogic::refreshCaptions()
{
    QStringList captions;
    if (m_app) {
        const auto* s = m_app->servers();
        std::vector<std::string> titles;
        for (const QString& t : s->serverColumnTitles())
            titles.push_back(t.toStdString());
        for (const std::string& c : servers::custom_column_captions(titles, s->serverCustomColumnCount()))
            captions.append(to_qstring(c));
    }
    if (captions == m_customColumnCaptions)
        return;
    m_customColumnCaptions = std::move(captions);
    emit customColumnCaptionsChanged();
}

void ServerListLogic::newServer()
{
    if (!m_app)
        return;
    m_app->servers()->newServer();
    m_app->servers()->setServerEditorOpen(true);
}

void ServerListLogic::editServer(int serverId)
{
    if (!m_app)
        return;
    auto* s = m_app->servers();
    const ServerRow* found = nullptr;
    for (const ServerRow& row : s->serverRows().rows()) {
        if (row.id == serverId) {
            found = &row;
            break;
        }
    }
    if (!found)
        return;
    // The handler below may rebuild the list; the row keeps the record it showed.
    const ServerRow row = *found;
    s->openEditorOn(row.record());
    m_app->status()->setStatusMessage(QString());
}

void ServerListLogic::fitColumns()
{
    if (!m_app)
        return;
    m_app->servers()->fitServerColumns();
    m_app->servers()->setServerTableScroll(0);
}

void ServerListLogic::autoFitToggled()
{
    if (!m_app)
        return;
    auto* prefs = m_app->preferences();
    prefs->setFitColumnsOnOpen(prefs->fitColumnsOnOpen(), prefs->siteFitColumnsOnOpen());
    if (prefs->fitColumnsOnOpen())
        fitColumns();
}

}  // namespace pelvo
