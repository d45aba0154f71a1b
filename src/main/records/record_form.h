/*
 * Holds one inventory record as a QObject whose fields QML can bind to and edit one at a time. The
 * setters compare before they store and signal, so a two-way binding settles after one round.
 * assign() loads a whole InventoryRecordForm through those setters, and snapshot() builds a
 * detached one for saving; both convert between UTF-16 QString and UTF-8 std::string. A new field
 * has to be added to the property, the setter and both of these methods, or it is lost on the way
 * in or out.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>

#include "storage/form_records.h"

namespace pelvo {

// The structured value InventoryRecordForm as a window property, bound field by field.
class RecordForm final : public QObject {
    Q_OBJECT
    // The form component is "RecordForm" in QML; this value type takes another name.
    QML_NAMED_ELEMENT(RecordFormValues)
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY versionChanged)
    Q_PROPERTY(QString ports READ ports WRITE setPorts NOTIFY portsChanged)
    Q_PROPERTY(QString parent READ parent WRITE setParent NOTIFY parentChanged)
    Q_PROPERTY(QString registrar READ registrar WRITE setRegistrar NOTIFY registrarChanged)
    Q_PROPERTY(QString registered READ registered WRITE setRegistered NOTIFY registeredChanged)
    Q_PROPERTY(QString expires READ expires WRITE setExpires NOTIFY expiresChanged)
    Q_PROPERTY(QString cdn READ cdn WRITE setCdn NOTIFY cdnChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    Q_PROPERTY(QString tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QString business READ business WRITE setBusiness NOTIFY businessChanged)
    Q_PROPERTY(QString protocol READ protocol WRITE setProtocol NOTIFY protocolChanged)
    Q_PROPERTY(QString transport READ transport WRITE setTransport NOTIFY transportChanged)
    Q_PROPERTY(QString verifiedAt READ verifiedAt WRITE setVerifiedAt NOTIFY verifiedAtChanged)
    // 64-bit in C++; QML reads it as a number, exact for every id below 2^53,
    // so no id is ever clamped to 32 bits on its way through the window.
    Q_PROPERTY(double id READ idNumber WRITE setIdNumber NOTIFY idChanged)
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool hasCredentials READ hasCredentials WRITE setHasCredentials NOTIFY hasCredentialsChanged)
    Q_PROPERTY(bool pendingConfirmation READ pendingConfirmation WRITE setPendingConfirmation NOTIFY pendingConfirmationChanged)

public:
    // The argument is the owner in the QObject tree and has no default, so a creator has to state
    // the ownership, even if it passes null. It has nothing to do with the record's own parent
    // text below.
    explicit RecordForm(QObject* parent) : QObject(parent) {}
    // Bindings and connections belong to this one object, so it cannot be copied or moved;
    // snapshot() and assign() carry the values instead.
    Q_DISABLE_COPY_MOVE(RecordForm)

    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(const QString& value)
    {
        // Equal text returns before the store and the signal. Writing "web1" twice therefore
        // notifies once, and a QML field that writes back what it was just given causes no loop.
        // Qt treats a null and an empty QString as equal, so going from one to the other is silent
        // too.
        if (m_name == value)
            return;
        // The member is stored before the signal, because directly connected slots run inside the
        // emit and read the new value through the getter. The other setters keep the same order.
        m_name = value;
        emit nameChanged();
    }
    // The text getters return a reference to the member, not a copy. A caller that keeps the
    // reference sees the text of the next set, so it must copy the string to remember the old
    // value.
    [[nodiscard]] const QString& address() const { return m_address; }
    void setAddress(const QString& value)
    {
        if (m_address == value)
            return;
        m_address = value;
        emit addressChanged();
    }
    [[nodiscard]] const QString& version() const { return m_version; }
    void setVersion(const QString& value)
    {
        if (m_version == value)
            return;
        m_version = value;
        emit versionChanged();
    }
    [[nodiscard]] const QString& ports() const { return m_ports; }
    void setPorts(const QString& value)
    {
        if (m_ports == value)
            return;
        m_ports = value;
        emit portsChanged();
    }
    // This pair hides QObject::parent() and QObject::setParent() for callers that hold a
    // RecordForm. It reads and writes the record's text; code that means the object tree must
    // qualify the call with QObject::.
    [[nodiscard]] const QString& parent() const { return m_parent; }
    void setParent(const QString& value)
    {
        if (m_parent == value)
            return;
        m_parent = value;
        emit parentChanged();
    }
    [[nodiscard]] const QString& registrar() const { return m_registrar; }
    void setRegistrar(const QString& value)
    {
        if (m_registrar == value)
            return;
        m_registrar = value;
        emit registrarChanged();
    }
    [[nodiscard]] const QString& registered() const { return m_registered; }
    void setRegistered(const QString& value)
    {
        if (m_registered == value)
            return;
        m_registered = value;
        emit registeredChanged();
    }
    [[nodiscard]] const QString& expires() const { return m_expires; }
    void setExpires(const QString& value)
    {
        if (m_expires == value)
            return;
        m_expires = value;
        emit expiresChanged();
    }
    [[nodiscard]] const QString& cdn() const { return m_cdn; }
    void setCdn(const QString& value)
    {
        if (m_cdn == value)
            return;
        m_cdn = value;
        emit cdnChanged();
    }
    [[nodiscard]] const QString& notes() const { return m_notes; }
    void setNotes(const QString& value)
    {
        if (m_notes == value)
            return;
        m_notes = value;
        emit notesChanged();
    }
    [[nodiscard]] const QString& tags() const { return m_tags; }
    void setTags(const QString& value)
    {
        if (m_tags == value)
            return;
        m_tags = value;
        emit tagsChanged();
    }
    [[nodiscard]] const QString& business() const { return m_business; }
    void setBusiness(const QString& value)
    {
        if (m_business == value)
            return;
        m_business = value;
        emit businessChanged();
    }
    [[nodiscard]] const QString& protocol() const { return m_protocol; }
    // RecordsController listens to this signal, since its connection caption is computed from the
    // protocol text. Storing the member without the signal would leave that caption stale.
    void setProtocol(const QString& value)
    {
        if (m_protocol == value)
            return;
        m_protocol = value;
        emit protocolChanged();
    }
    [[nodiscard]] const QString& transport() const { return m_transport; }
    void setTransport(const QString& value)
    {
        if (m_transport == value)
            return;
        m_transport = value;
        emit transportChanged();
    }
    [[nodiscard]] const QString& verifiedAt() const { return m_verifiedAt; }
    void setVerifiedAt(const QString& value)
    {
        if (m_verifiedAt == value)
            return;
        m_verifiedAt = value;
        emit verifiedAtChanged();
    }
    // QML numbers are doubles, so the id leaves as one: 3000000000, too large for a 32-bit int,
    // still reads as exactly 3000000000.
    [[nodiscard]] double idNumber() const { return static_cast<double>(m_id); }
    // The cast drops any fraction, so 7.9 becomes 7, and it needs a finite value within the qint64
    // range. Going through setId() makes the comparison on integers and shares its signal.
    void setIdNumber(double value) { setId(static_cast<qint64>(value)); }
    // C++ code uses this accessor, which skips the detour through double and so is exact over the
    // full 64-bit range.
    [[nodiscard]] qint64 id() const { return m_id; }
    void setId(qint64 value)
    {
        if (m_id == value)
            return;
        m_id = value;
        emit idChanged();
    }
    // The records controller reads this value to decide which kind of record its list shows, so
    // changing it alone does not rebuild the list; a refresh has to follow.
    [[nodiscard]] int kind() const { return m_kind; }
    void setKind(int value)
    {
        if (m_kind == value)
            return;
        m_kind = value;
        emit kindChanged();
    }
    [[nodiscard]] bool hasCredentials() const { return m_hasCredentials; }
    void setHasCredentials(bool value)
    {
        if (m_hasCredentials == value)
            return;
        m_hasCredentials = value;
        emit hasCredentialsChanged();
    }
    [[nodiscard]] bool pendingConfirmation() const { return m_pendingConfirmation; }
    void setPendingConfirmation(bool value)
    {
        if (m_pendingConfirmation == value)
            return;
        m_pendingConfirmation = value;
        emit pendingConfirmationChanged();
    }

    // A copy of the whole value, as a save reads it.
    [[nodiscard]] InventoryRecordForm snapshot() const
    {
        // The result shares nothing with the form: later edits do not reach it.
        InventoryRecordForm r;
        r.details.name = m_name.toStdString();
        r.details.address = m_address.toStdString();
        r.details.version = m_version.toStdString();
        r.details.ports = m_ports.toStdString();
        r.details.parent = m_parent.toStdString();
        r.details.registrar = m_registrar.toStdString();
        r.details.registered = m_registered.toStdString();
        r.details.expires = m_expires.toStdString();
        r.details.cdn = m_cdn.toStdString();
        r.details.notes = m_notes.toStdString();
        r.details.tags = m_tags.toStdString();
        r.details.business = m_business.toStdString();
        r.details.protocol = m_protocol.toStdString();
        r.details.transport = m_transport.toStdString();
        // The check time, id, kind and credentials flag sit on the form struct itself, while the
        // pending flag below sits in details with the texts. assign() reads from the same places.
        r.verified_at = m_verifiedAt.toStdString();
        r.id = m_id;
        r.kind = m_kind;
        r.has_credentials = m_hasCredentials;
        r.details.pending_confirmation = m_pendingConfirmation;
        return r;
    }
    // Writes every field; only changed fields notify.
    void assign(const InventoryRecordForm& r)
    {
        // Signals go out while the fields are still being written, one setter after another. A
        // slot on nameChanged can see the new name beside the old address, so code that needs the
        // whole record must wait until assign() returns.
        setName(QString::fromStdString(r.details.name));
        setAddress(QString::fromStdString(r.details.address));
        setVersion(QString::fromStdString(r.details.version));
        setPorts(QString::fromStdString(r.details.ports));
        setParent(QString::fromStdString(r.details.parent));
        setRegistrar(QString::fromStdString(r.details.registrar));
        setRegistered(QString::fromStdString(r.details.registered));
        setExpires(QString::fromStdString(r.details.expires));
        setCdn(QString::fromStdString(r.details.cdn));
        setNotes(QString::fromStdString(r.details.notes));
        setTags(QString::fromStdString(r.details.tags));
        setBusiness(QString::fromStdString(r.details.business));
        setProtocol(QString::fromStdString(r.details.protocol));
        setTransport(QString::fromStdString(r.details.transport));
        setVerifiedAt(QString::fromStdString(r.verified_at));
        // By this point all texts are new, but kind and the two flags still belong to the earlier
        // record when idChanged is emitted.
        setId(r.id);
        setKind(r.kind);
        setHasCredentials(r.has_credentials);
        setPendingConfirmation(r.details.pending_confirmation);
    }

signals:
    // The signals carry no value; a listener reads the property back.
    void nameChanged();
    void addressChanged();
    void versionChanged();
    void portsChanged();
    void parentChanged();
    void registrarChanged();
    void registeredChanged();
    void expiresChanged();
    void cdnChanged();
    void notesChanged();
    void tagsChanged();
    void businessChanged();
    void protocolChanged();
    void transportChanged();
    void verifiedAtChanged();
    void idChanged();
    void kindChanged();
    void hasCredentialsChanged();
    void pendingConfirmationChanged();

private:
    QString m_name;
    QString m_address;
    QString m_version;
    QString m_ports;
    QString m_parent;
    QString m_registrar;
    QString m_registered;
    QString m_expires;
    QString m_cdn;
    QString m_notes;
    QString m_tags;
    QString m_business;
    QString m_protocol;
    QString m_transport;
    QString m_verifiedAt;
    // Zero is the id of a form with no stored record behind it as far as the relations go: the
    // records controller lists relations just for a nonzero id.
    qint64 m_id{0};
    int m_kind{0};
    bool m_hasCredentials{false};
    bool m_pendingConfirmation{false};
};

}  // namespace pelvo
