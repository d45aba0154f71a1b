/*
 * Keeps the state of the one table cell being edited and passes finished edits on to C++ handlers.
 * QML and C++ share the target column, the record id, the text and a flag that tells a site from a
 * server. A save does not read these properties: the caller passes id, column and value as
 * arguments and picks the server or the site call itself. The handlers have to be installed
 * beforehand for a save to reach them.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/callback.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/areas/forms.h"

namespace pelvo {

class CellEditArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int editCellColumn READ editCellColumn WRITE setEditCellColumn NOTIFY editCellColumnChanged)
    Q_PROPERTY(int editCellRecordId READ editCellRecordId WRITE setEditCellRecordId NOTIFY editCellRecordIdChanged)
    Q_PROPERTY(bool editCellForSite READ editCellForSite WRITE setEditCellForSite NOTIFY editCellForSiteChanged)
    Q_PROPERTY(QString editCellValue READ editCellValue WRITE setEditCellValue NOTIFY editCellValueChanged)

public:
    explicit CellEditArea(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(CellEditArea)

    [[nodiscard]] int editCellColumn() const { return m_editCellColumn; }
    // The setters here share one pattern. An equal value returns early, which keeps two-way
    // bindings from echoing back and forth, and the member is stored before the signal so that a
    // listener reading the property gets the new value.
    void setEditCellColumn(int value)
    {
        if (m_editCellColumn == value)
            return;
        m_editCellColumn = value;
        emit editCellColumnChanged();
    }
    [[nodiscard]] int editCellRecordId() const { return m_editCellRecordId; }
    void setEditCellRecordId(int value)
    {
        if (m_editCellRecordId == value)
            return;
        m_editCellRecordId = value;
        emit editCellRecordIdChanged();
    }
    [[nodiscard]] bool editCellForSite() const { return m_editCellForSite; }
    // The flag says which kind of record the id refers to, and changing it leaves id and column
    // alone. Moving from a server to a site therefore takes several writes, with a signal after
    // each one that changes something.
    void setEditCellForSite(bool value)
    {
        if (m_editCellForSite == value)
            return;
        m_editCellForSite = value;
        emit editCellForSiteChanged();
    }
    [[nodiscard]] const QString& editCellValue() const { return m_editCellValue; }
    void setEditCellValue(const QString& value)
    {
        if (m_editCellValue == value)
            return;
        m_editCellValue = value;
        emit editCellValueChanged();
    }
    // save-server-cell; installed by on_save_server_cell
    Q_INVOKABLE void saveServerCell(int serverId, int column, const QString& value) { m_saveServerCell.invoke(serverId, column, value); }
    // The handler receives record id, column and text in that order. The first two are both int,
    // so swapping them would still compile.
    void onSaveServerCell(Callback<int, int, QString>::Handler handler) { m_saveServerCell.install(std::move(handler)); }
    // save-site-cell; installed by on_save_site_cell
    Q_INVOKABLE void saveSiteCell(int siteId, int column, const QString& value) { m_saveSiteCell.invoke(siteId, column, value); }
    void onSaveSiteCell(Callback<int, int, QString>::Handler handler) { m_saveSiteCell.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // The entries point at members of this object and are valid only while it lives.
        out.push_back({"save-server-cell", "on_save_server_cell", &m_saveServerCell});
        out.push_back({"save-site-cell", "on_save_site_cell", &m_saveSiteCell});
    }

signals:
    void editCellColumnChanged();
    void editCellRecordIdChanged();
    void editCellForSiteChanged();
    void editCellValueChanged();

private:
    // Starts at -1, below the first zero-based column, so a new object names no cell.
    int m_editCellColumn{-1};
    int m_editCellRecordId{0};
    bool m_editCellForSite{false};
    QString m_editCellValue;
    Callback<int, int, QString> m_saveServerCell{this};
    Callback<int, int, QString> m_saveSiteCell{this};
};

}  // namespace pelvo
