/*
 * Holds the state of the one table cell being edited: its column, its record id, which table it
 * belongs to and its text. The four properties are set one by one, and saveCell reads them as they
 * stand at the moment of the call, so all four must be in place before it runs.
 */
#pragma once

#include <QObject>

#include "main/window/property.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/row_list_model.h"
#include "main/window/rows.h"

namespace pelvo {

class AppWindowInterface;

// The one-cell editor shared by the server and bookmark tables.
class CellEditController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int editCellColumn READ editCellColumn WRITE setEditCellColumn NOTIFY editCellColumnChanged)
    Q_PROPERTY(int editCellRecordId READ editCellRecordId WRITE setEditCellRecordId NOTIFY editCellRecordIdChanged)
    Q_PROPERTY(bool editCellForSite READ editCellForSite WRITE setEditCellForSite NOTIFY editCellForSiteChanged)
    Q_PROPERTY(QString editCellValue READ editCellValue WRITE setEditCellValue NOTIFY editCellValueChanged)

public:
    explicit CellEditController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(CellEditController)

    [[nodiscard]] int editCellColumn() const { return m_editCellColumn; }
    // Every setter passes its field together with the matching change signal to assign_property.
    void setEditCellColumn(int value) { assign_property(this, m_editCellColumn, value, &CellEditController::editCellColumnChanged); }
    [[nodiscard]] int editCellRecordId() const { return m_editCellRecordId; }
    void setEditCellRecordId(int value) { assign_property(this, m_editCellRecordId, value, &CellEditController::editCellRecordIdChanged); }
    [[nodiscard]] bool editCellForSite() const { return m_editCellForSite; }
    void setEditCellForSite(bool value) { assign_property(this, m_editCellForSite, value, &CellEditController::editCellForSiteChanged); }
    [[nodiscard]] const QString& editCellValue() const { return m_editCellValue; }
    void setEditCellValue(const QString& value) { assign_property(this, m_editCellValue, value, &CellEditController::editCellValueChanged); }
    // Saves the edited value through the list the cell belongs to.
    Q_INVOKABLE void saveCell();

signals:
    void editCellColumnChanged();
    void editCellRecordIdChanged();
    void editCellForSiteChanged();
    void editCellValueChanged();

private:
    // Not owned: the window is also the QObject parent, which deletes this controller.
    AppWindowInterface& m_app;
    // -1 stands for no column; a workspace switch puts it back, along with record id 0.
    int m_editCellColumn{-1};
    int m_editCellRecordId{0};
    // True sends the save to the sites, false to the servers.
    bool m_editCellForSite{false};
    QString m_editCellValue;
};

}  // namespace pelvo
