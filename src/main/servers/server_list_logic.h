#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "main/window/app_window_interface.h"

namespace pelvo {

// The servers page's own behaviour over the window interface: the texts it
// derives from the list state and the actions that write several window
// properties in a fixed order. The page creates one and gives it the window.
class ServerListLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pelvo::AppWindowInterface* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString tagFilterCaption READ tagFilterCaption NOTIFY textsChanged)
    Q_PROPERTY(QString hiddenToggleCaption READ hiddenToggleCaption NOTIFY textsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY textsChanged)
    Q_PROPERTY(QStringList customColumnCaptions READ customColumnCaptions NOTIFY customColumnCaptionsChanged)

public:
    explicit ServerListLogic(QObject* parent = nullptr) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(ServerListLogic)

    [[nodiscard]] AppWindowInterface* app() const { return m_app; }
    void setApp(AppWindowInterface* app);

    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QString& tagFilterCaption() const { return m_tagFilterCaption; }
    [[nodiscard]] const QString& hiddenToggleCaption() const { return m_hiddenToggleCaption; }
    [[nodiscard]] const QString& emptyText() const { return m_emptyText; }
    [[nodiscard]] const QStringList& customColumnCaptions() const { return m_customColumnCaptions; }

    // "New server": an empty editor with the first environment and status
    // choices, opened beside the list.
    Q_INVOKABLE void newServer();
    // "Edit" on a row: the editor opens on that server with the values the
    // list shows. Nothing when the server is no longer listed.
    Q_INVOKABLE void editServer(int serverId);
    // "Fit columns": fitted widths, table back at its left edge.
    Q_INVOKABLE void fitColumns();
    // "Auto-fit on open" toggled (its state is already in fitColumnsOnOpen):
    // saves the preference and, when now on, fits the columns.
    Q_INVOKABLE void autoFitToggled();

signals:
    void appChanged();
    void textsChanged();
    void customColumnCaptionsChanged();

private:
    void refreshTexts();
    void refreshCaptions();

    QPointer<AppWindowInterface> m_app;
    QList<QMetaObject::Connection> m_connections;
    QString m_title;
    QString m_tagFilterCaption;
    QString m_hiddenToggleCaption;
    QString m_emptyText;
    QStringList m_customColumnCaptions;
};

}  // namespace pelvo
