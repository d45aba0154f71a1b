/*
 * Keeps nine editable values as notifying Qt properties that QML can bind to, and converts them to
 * and from a plain ResponsibilityInfo record. An edit arrives through a setter, which compares,
 * stores and then emits. assign() loads a record through those same setters, so loading and
 * editing notify alike, while snapshot() builds a fresh record from the members. Text is QString
 * inside and std::string in the record, converted only in these two methods.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>

#include "storage/form_records.h"

namespace pelvo {

// The structured value ResponsibilityInfo as a window property, bound field by field.
class ResponsibilityForm final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(QString owner READ owner WRITE setOwner NOTIFY ownerChanged)
    Q_PROPERTY(QString backupContact READ backupContact WRITE setBackupContact NOTIFY backupContactChanged)
    Q_PROPERTY(QString environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    Q_PROPERTY(QString documentation READ documentation WRITE setDocumentation NOTIFY documentationChanged)
    Q_PROPERTY(int documentationState READ documentationState WRITE setDocumentationState NOTIFY documentationStateChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString checkedBy READ checkedBy WRITE setCheckedBy NOTIFY checkedByChanged)
    Q_PROPERTY(QString checkStatus READ checkStatus WRITE setCheckStatus NOTIFY checkStatusChanged)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)

public:
    // A parent deletes the form with itself; with a null parent, deletion is left to whoever
    // created it.
    explicit ResponsibilityForm(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(ResponsibilityForm)

    [[nodiscard]] const QString& owner() const { return m_owner; }
    void setOwner(const QString& value)
    {
        // Ends two-way bindings: when a field writes back the value it has just been notified of,
        // no second signal follows. The other setters rely on the same test.
        if (m_owner == value)
            return;
        // Stored before the signal, because a directly connected handler reads the property during
        // the emit and would otherwise see the old value.
        m_owner = value;
        emit ownerChanged();
    }
    // The reference follows later edits; a caller that needs the present text afterwards has to
    // copy it.
    [[nodiscard]] const QString& backupContact() const { return m_backupContact; }
    void setBackupContact(const QString& value)
    {
        if (m_backupContact == value)
            return;
        m_backupContact = value;
        emit backupContactChanged();
    }
    [[nodiscard]] const QString& environment() const { return m_environment; }
    void setEnvironment(const QString& value)
    {
        if (m_environment == value)
            return;
        m_environment = value;
        emit environmentChanged();
    }
    [[nodiscard]] const QString& documentation() const { return m_documentation; }
    void setDocumentation(const QString& value)
    {
        if (m_documentation == value)
            return;
        m_documentation = value;
        emit documentationChanged();
    }
    [[nodiscard]] int documentationState() const { return m_documentationState; }
    // The number is stored as given, and this class attaches no meaning to it.
    void setDocumentationState(int value)
    {
        if (m_documentationState == value)
            return;
        m_documentationState = value;
        emit documentationStateChanged();
    }
    [[nodiscard]] const QString& source() const { return m_source; }
    void setSource(const QString& value)
    {
        if (m_source == value)
            return;
        m_source = value;
        emit sourceChanged();
    }
    [[nodiscard]] const QString& checkedBy() const { return m_checkedBy; }
    void setCheckedBy(const QString& value)
    {
        if (m_checkedBy == value)
            return;
        m_checkedBy = value;
        emit checkedByChanged();
    }
    [[nodiscard]] const QString& checkStatus() const { return m_checkStatus; }
    void setCheckStatus(const QString& value)
    {
        if (m_checkStatus == value)
            return;
        m_checkStatus = value;
        emit checkStatusChanged();
    }
    [[nodiscard]] bool checked() const { return m_checked; }
    void setChecked(bool value)
    {
        if (m_checked == value)
            return;
        m_checked = value;
        emit checkedChanged();
    }

    // A copy of the whole value, as a save reads it.
    [[nodiscard]] ResponsibilityInfo snapshot() const
    {
        // A field added to the record needs a line here and one in assign(): without the first a
        // save loses it, without the second the form keeps the value of the record shown before.
        ResponsibilityInfo r;
        // toStdString() writes UTF-8 and fromStdString() in assign() reads it, so names with
        // accents survive the round trip.
        r.owner = m_owner.toStdString();
        r.backup_contact = m_backupContact.toStdString();
        r.environment = m_environment.toStdString();
        r.documentation = m_documentation.toStdString();
        r.documentation_state = m_documentationState;
        r.source = m_source.toStdString();
        r.checked_by = m_checkedBy.toStdString();
        r.check_status = m_checkStatus.toStdString();
        r.checked = m_checked;
        return r;
    }
    // Writes every field; only changed fields notify.
    void assign(const ResponsibilityInfo& r)
    {
        // Signals go out one by one, so a handler of ownerChanged still sees the old values of the
        // fields below. Code that needs the whole new record has to wait until assign() returns.
        // Loading a record that differs only in its flag emits checkedChanged alone.
        setOwner(QString::fromStdString(r.owner));
        setBackupContact(QString::fromStdString(r.backup_contact));
        setEnvironment(QString::fromStdString(r.environment));
        setDocumentation(QString::fromStdString(r.documentation));
        setDocumentationState(r.documentation_state);
        setSource(QString::fromStdString(r.source));
        setCheckedBy(QString::fromStdString(r.checked_by));
        setCheckStatus(QString::fromStdString(r.check_status));
        setChecked(r.checked);
    }

signals:
    // Emitted only by the matching setter, after the store.
    void ownerChanged();
    void backupContactChanged();
    void environmentChanged();
    void documentationChanged();
    void documentationStateChanged();
    void sourceChanged();
    void checkedByChanged();
    void checkStatusChanged();
    void checkedChanged();

private:
    QString m_owner;
    QString m_backupContact;
    QString m_environment;
    QString m_documentation;
    // A new form starts at 0, so assigning a record whose state is 0 emits nothing for it.
    int m_documentationState{0};
    QString m_source;
    QString m_checkedBy;
    QString m_checkStatus;
    bool m_checked{false};
};

}  // namespace pelvo
