/*
 * Holds the state behind a handover dialog as Qt properties and forwards actions triggered in QML
 * to handlers supplied by C++ code. A property write that brings a new value is stored first and
 * then announced through its change signal, which makes QML bindings re-evaluate. Actions take
 * another path: an invokable method only calls invoke on its Callback slot, so the behaviour lives
 * in the handler that the matching on... method installed. Handlers therefore need to be in place
 * before QML triggers the action. collectCallbacks exposes the same slots as a table for outside
 * code.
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

// State and actions are independent here: writing handoverDialogOpen stores the flag and notifies,
// but does not run the open-handover-review slot, and invoking that slot does not itself change
// the flag.
class HandoverArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int handoverBusinessIndex READ handoverBusinessIndex WRITE setHandoverBusinessIndex NOTIFY handoverBusinessIndexChanged)
    Q_PROPERTY(QStringList handoverBusinessChoices READ handoverBusinessChoices WRITE setHandoverBusinessChoices NOTIFY handoverBusinessChoicesChanged)
    Q_PROPERTY(QStringList handoverEnvironmentChoices READ handoverEnvironmentChoices WRITE setHandoverEnvironmentChoices NOTIFY handoverEnvironmentChoicesChanged)
    Q_PROPERTY(bool handoverIncludeNotes READ handoverIncludeNotes WRITE setHandoverIncludeNotes NOTIFY handoverIncludeNotesChanged)
    Q_PROPERTY(bool handoverDialogOpen READ handoverDialogOpen WRITE setHandoverDialogOpen NOTIFY handoverDialogOpenChanged)
    Q_PROPERTY(QString handoverPreview READ handoverPreview WRITE setHandoverPreview NOTIFY handoverPreviewChanged)

public:
    explicit HandoverArea(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(HandoverArea)

    [[nodiscard]] int handoverBusinessIndex() const { return m_handoverBusinessIndex; }
    void setHandoverBusinessIndex(int value)
    {
        // An equal value stops here, which keeps two-way QML bindings from echoing back and forth.
        // From the initial 0, writing 0 emits nothing, while writing 2 stores 2 and emits once.
        if (m_handoverBusinessIndex == value)
            return;
        m_handoverBusinessIndex = value;
        // Emitted after the assignment because directly connected slots run inside the emit and
        // read the new value through the getter.
        emit handoverBusinessIndexChanged();
    }
    [[nodiscard]] const QStringList& handoverBusinessChoices() const { return m_handoverBusinessChoices; }
    // Replacing the list leaves handoverBusinessIndex as it was: with index 2 and a new list of
    // two entries, the index stays 2 until it is written separately.
    void setHandoverBusinessChoices(const QStringList& value)
    {
        if (m_handoverBusinessChoices == value)
            return;
        m_handoverBusinessChoices = value;
        emit handoverBusinessChoicesChanged();
    }
    [[nodiscard]] const QStringList& handoverEnvironmentChoices() const { return m_handoverEnvironmentChoices; }
    void setHandoverEnvironmentChoices(const QStringList& value)
    {
        if (m_handoverEnvironmentChoices == value)
            return;
        m_handoverEnvironmentChoices = value;
        emit handoverEnvironmentChoicesChanged();
    }
    [[nodiscard]] bool handoverIncludeNotes() const { return m_handoverIncludeNotes; }
    void setHandoverIncludeNotes(bool value)
    {
        if (m_handoverIncludeNotes == value)
            return;
        m_handoverIncludeNotes = value;
        emit handoverIncludeNotesChanged();
    }
    [[nodiscard]] bool handoverDialogOpen() const { return m_handoverDialogOpen; }
    void setHandoverDialogOpen(bool value)
    {
        if (m_handoverDialogOpen == value)
            return;
        m_handoverDialogOpen = value;
        emit handoverDialogOpenChanged();
    }
    [[nodiscard]] const QString& handoverPreview() const { return m_handoverPreview; }
    void setHandoverPreview(const QString& value)
    {
        if (m_handoverPreview == value)
            return;
        m_handoverPreview = value;
        emit handoverPreviewChanged();
    }
    // open-handover-review; installed by wire_backup_and_handover_callbacks
    Q_INVOKABLE void openHandoverReview() { m_openHandoverReview.invoke(); }
    void onOpenHandoverReview(Callback<>::Handler handler) { m_openHandoverReview.install(std::move(handler)); }
    // generate-handover; installed by wire_backup_and_handover_callbacks
    Q_INVOKABLE void generateHandover() { m_generateHandover.invoke(); }
    // The slot carries no arguments and the invokable returns nothing, so a handler has to fetch
    // its inputs and publish its outcome elsewhere, for instance through the properties above.
    void onGenerateHandover(Callback<>::Handler handler) { m_generateHandover.install(std::move(handler)); }
    // save-handover-document; installed by wire_backup_and_handover_callbacks
    Q_INVOKABLE void saveHandoverDocument() { m_saveHandoverDocument.invoke(); }
    void onSaveHandoverDocument(Callback<>::Handler handler) { m_saveHandoverDocument.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Entries are appended without clearing the vector, and each holds a raw pointer to a
        // member, so the table must not outlive this object. A new Callback member needs its own
        // entry here to be seen by code that walks the table.
        out.push_back({"open-handover-review", "wire_backup_and_handover_callbacks", &m_openHandoverReview});
        out.push_back({"generate-handover", "wire_backup_and_handover_callbacks", &m_generateHandover});
        out.push_back({"save-handover-document", "wire_backup_and_handover_callbacks", &m_saveHandoverDocument});
    }

signals:
    void handoverBusinessIndexChanged();
    void handoverBusinessChoicesChanged();
    void handoverEnvironmentChoicesChanged();
    void handoverIncludeNotesChanged();
    void handoverDialogOpenChanged();
    void handoverPreviewChanged();

private:
    int m_handoverBusinessIndex{0};
    QStringList m_handoverBusinessChoices;
    QStringList m_handoverEnvironmentChoices;
    bool m_handoverIncludeNotes{false};
    bool m_handoverDialogOpen{false};
    QString m_handoverPreview;
    Callback<> m_openHandoverReview{this};
    Callback<> m_generateHandover{this};
    Callback<> m_saveHandoverDocument{this};
};

}  // namespace pelvo
