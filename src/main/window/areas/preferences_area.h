/*
 * Keeps the application preferences, the editable choice lists and the input fields for new
 * entries where QML can bind to them, and relays settings actions to handlers installed from C++.
 * Property setters only store and signal a changed value; they save nothing and call no handler.
 * Invokables do the reverse, passing their arguments to a callback slot without changing a
 * property. A complete change therefore needs both halves: QML makes a request, and a handler acts
 * on it and writes the outcome back through the setters. Operations and projects are published as
 * row models with fixed pointers.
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

// Built in C++ and exposed to QML, where the type can be named but not instantiated. One property,
// newCustomFieldType, is bound directly to its field and so has no accessor below.
class PreferencesArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int backupRetention READ backupRetention WRITE setBackupRetention NOTIFY backupRetentionChanged)
    Q_PROPERTY(QStringList customFieldChoices READ customFieldChoices WRITE setCustomFieldChoices NOTIFY customFieldChoicesChanged)
    Q_PROPERTY(QStringList environmentChoices READ environmentChoices WRITE setEnvironmentChoices NOTIFY environmentChoicesChanged)
    Q_PROPERTY(bool fitColumnsOnOpen READ fitColumnsOnOpen WRITE writeFitColumnsOnOpen NOTIFY fitColumnsOnOpenChanged)
    Q_PROPERTY(int fontSizeStep READ fontSizeStep WRITE writeFontSizeStep NOTIFY fontSizeStepChanged)
    Q_PROPERTY(int importDuplicatePolicy READ importDuplicatePolicy WRITE setImportDuplicatePolicy NOTIFY importDuplicatePolicyChanged)
    Q_PROPERTY(QString newMediaOption READ newMediaOption WRITE setNewMediaOption NOTIFY newMediaOptionChanged)
    Q_PROPERTY(QStringList mediaOptions READ mediaOptions WRITE setMediaOptions NOTIFY mediaOptionsChanged)
    Q_PROPERTY(pelvo::RowListModelBase* operationRows READ operationRowsModel CONSTANT)
    Q_PROPERTY(QString newPriorityOption READ newPriorityOption WRITE setNewPriorityOption NOTIFY newPriorityOptionChanged)
    Q_PROPERTY(QStringList priorityOptions READ priorityOptions WRITE setPriorityOptions NOTIFY priorityOptionsChanged)
    Q_PROPERTY(pelvo::RowListModelBase* projectRows READ projectRowsModel CONSTANT)
    Q_PROPERTY(QString newCustomFieldName READ newCustomFieldName WRITE setNewCustomFieldName NOTIFY newCustomFieldNameChanged)
    Q_PROPERTY(int newCustomFieldType MEMBER m_newCustomFieldType NOTIFY newCustomFieldTypeChanged)
    Q_PROPERTY(QString newEnvironmentChoice READ newEnvironmentChoice WRITE setNewEnvironmentChoice NOTIFY newEnvironmentChoiceChanged)
    Q_PROPERTY(QString newStatusChoice READ newStatusChoice WRITE setNewStatusChoice NOTIFY newStatusChoiceChanged)
    Q_PROPERTY(QString newTagSuggestion READ newTagSuggestion WRITE setNewTagSuggestion NOTIFY newTagSuggestionChanged)
    Q_PROPERTY(bool showCellTooltips READ showCellTooltips WRITE setShowCellTooltips NOTIFY showCellTooltipsChanged)
    Q_PROPERTY(bool siteFitColumnsOnOpen READ siteFitColumnsOnOpen WRITE setSiteFitColumnsOnOpen NOTIFY siteFitColumnsOnOpenChanged)
    Q_PROPERTY(QStringList statusChoices READ statusChoices WRITE setStatusChoices NOTIFY statusChoicesChanged)
    Q_PROPERTY(int tableDensity READ tableDensity WRITE setTableDensity NOTIFY tableDensityChanged)
    Q_PROPERTY(QStringList tagSuggestions READ tagSuggestions WRITE setTagSuggestions NOTIFY tagSuggestionsChanged)
    Q_PROPERTY(int themeIndex READ themeIndex WRITE setThemeIndex NOTIFY themeIndexChanged)
    Q_PROPERTY(double settingsViewportY READ settingsViewportY WRITE setSettingsViewportY NOTIFY settingsViewportYChanged)
    Q_PROPERTY(bool appearanceOpen READ appearanceOpen WRITE setAppearanceOpen NOTIFY appearanceOpenChanged)
    Q_PROPERTY(QString preferencesMessage READ preferencesMessage WRITE setPreferencesMessage NOTIFY preferencesMessageChanged)
    Q_PROPERTY(bool preferencesError READ preferencesError WRITE setPreferencesError NOTIFY preferencesErrorChanged)
    Q_PROPERTY(bool preferencesDirty READ preferencesDirty WRITE setPreferencesDirty NOTIFY preferencesDirtyChanged)

public:
    // Ownership follows the usual QObject rule: a non-null parent destroys this object when it is
    // destroyed itself.
    explicit PreferencesArea(QObject* parent) : QObject(parent) {}
    // Both row models and the callback slots receive this object's address at construction, so the
    // object has to stay where it was built.
    Q_DISABLE_COPY_MOVE(PreferencesArea)

    [[nodiscard]] int backupRetention() const { return m_backupRetention; }
    // Accepts any int, including zero and negative numbers; limits have to be applied before the
    // call or by the code that uses the value.
    void setBackupRetention(int value)
    {
        // Writing back the value just read, as a bound control does, ends here without a signal.
        // With the default of 7, setting 7 is silent and setting 10 notifies once.
        if (m_backupRetention == value)
            return;
        m_backupRetention = value;
        emit backupRetentionChanged();
    }
    [[nodiscard]] const QStringList& customFieldChoices() const { return m_customFieldChoices; }
    // Replaces the whole list; there is no call for adding or removing one entry, so callers copy
    // the list, edit the copy and set it.
    void setCustomFieldChoices(const QStringList& value)
    {
        // Lists are equal only if they have the same strings in the same order, so going from "a",
        // "b" to "b", "a" counts as a change and refreshes the bindings.
        if (m_customFieldChoices == value)
            return;
        m_customFieldChoices = value;
        emit customFieldChoicesChanged();
    }
    [[nodiscard]] const QStringList& environmentChoices() const { return m_environmentChoices; }
    // Drops the built-in defaults as well, because the new list is not merged with them. An empty
    // list is accepted and leaves no choices.
    void setEnvironmentChoices(const QStringList& value)
    {
        if (m_environmentChoices == value)
            return;
        m_environmentChoices = value;
        emit environmentChoicesChanged();
    }
    [[nodiscard]] bool fitColumnsOnOpen() const { return m_fitColumnsOnOpen; }
    // Named write rather than set because setFitColumnsOnOpen is the two-argument request further
    // down. This one updates the property and signals; it does not reach the handler.
    void writeFitColumnsOnOpen(bool value)
    {
        if (m_fitColumnsOnOpen == value)
            return;
        m_fitColumnsOnOpen = value;
        emit fitColumnsOnOpenChanged();
    }
    [[nodiscard]] int fontSizeStep() const { return m_fontSizeStep; }
    // The name setFontSizeStep is taken by a request with the same int parameter, so a property
    // setter of that name could not be declared beside it. A handler for that request can call
    // this method without triggering itself again.
    void writeFontSizeStep(int value)
    {
        if (m_fontSizeStep == value)
            return;
        m_fontSizeStep = value;
        emit fontSizeStepChanged();
    }
    [[nodiscard]] int importDuplicatePolicy() const { return m_importDuplicatePolicy; }
    void setImportDuplicatePolicy(int value)
    {
        if (m_importDuplicatePolicy == value)
            return;
        m_importDuplicatePolicy = value;
        emit importDuplicatePolicyChanged();
    }
    [[nodiscard]] const QString& newMediaOption() const { return m_newMediaOption; }
    // Holds the text of an entry being typed. It is separate from mediaOptions, and addMediaOption
    // does not clear it, so emptying the input after a successful add needs a call with an empty
    // string.
    void setNewMediaOption(const QString& value)
    {
        if (m_newMediaOption == value)
            return;
        m_newMediaOption = value;
        emit newMediaOptionChanged();
    }
    [[nodiscard]] const QStringList& mediaOptions() const { return m_mediaOptions; }
    void setMediaOptions(const QStringList& value)
    {
        if (m_mediaOptions == value)
            return;
        m_mediaOptions = value;
        emit mediaOptionsChanged();
    }
    // For C++ code that fills the list with OperationRow values; operationRowsModel returns the
    // same object under its base type for QML.
    [[nodiscard]] RowListModel<OperationRow>& operationRows() { return m_operationRows; }
    // The matching property is CONSTANT, so QML may read the pointer once and keep it. Replacing
    // the model object would go unnoticed; update its rows instead.
    [[nodiscard]] RowListModelBase* operationRowsModel() { return &m_operationRows; }
    [[nodiscard]] const QString& newPriorityOption() const { return m_newPriorityOption; }
    void setNewPriorityOption(const QString& value)
    {
        if (m_newPriorityOption == value)
            return;
        m_newPriorityOption = value;
        emit newPriorityOptionChanged();
    }
    [[nodiscard]] const QStringList& priorityOptions() const { return m_priorityOptions; }
    void setPriorityOptions(const QStringList& value)
    {
        if (m_priorityOptions == value)
            return;
        m_priorityOptions = value;
        emit priorityOptionsChanged();
    }
    // A reference to the live model, not a snapshot, so edits made through it act on what QML is
    // showing.
    [[nodiscard]] RowListModel<ProjectRow>& projectRows() { return m_projectRows; }
    // The model is a member of this object, so the pointer must not be deleted and must not be
    // used after this object is gone.
    [[nodiscard]] RowListModelBase* projectRowsModel() { return &m_projectRows; }
    [[nodiscard]] const QString& newCustomFieldName() const { return m_newCustomFieldName; }
    void setNewCustomFieldName(const QString& value)
    {
        if (m_newCustomFieldName == value)
            return;
        m_newCustomFieldName = value;
        emit newCustomFieldNameChanged();
    }
    [[nodiscard]] const QString& newEnvironmentChoice() const { return m_newEnvironmentChoice; }
    void setNewEnvironmentChoice(const QString& value)
    {
        if (m_newEnvironmentChoice == value)
            return;
        m_newEnvironmentChoice = value;
        emit newEnvironmentChoiceChanged();
    }
    [[nodiscard]] const QString& newStatusChoice() const { return m_newStatusChoice; }
    void setNewStatusChoice(const QString& value)
    {
        if (m_newStatusChoice == value)
            return;
        m_newStatusChoice = value;
        emit newStatusChoiceChanged();
    }
    [[nodiscard]] const QString& newTagSuggestion() const { return m_newTagSuggestion; }
    void setNewTagSuggestion(const QString& value)
    {
        if (m_newTagSuggestion == value)
            return;
        m_newTagSuggestion = value;
        emit newTagSuggestionChanged();
    }
    [[nodiscard]] bool showCellTooltips() const { return m_showCellTooltips; }
    void setShowCellTooltips(bool value)
    {
        if (m_showCellTooltips == value)
            return;
        m_showCellTooltips = value;
        emit showCellTooltipsChanged();
    }
    [[nodiscard]] bool siteFitColumnsOnOpen() const { return m_siteFitColumnsOnOpen; }
    // Keeps the usual set prefix because no request uses this name. The value is independent of
    // fitColumnsOnOpen, although setFitColumnsOnOpen passes on both flags together.
    void setSiteFitColumnsOnOpen(bool value)
    {
        if (m_siteFitColumnsOnOpen == value)
            return;
        m_siteFitColumnsOnOpen = value;
        emit siteFitColumnsOnOpenChanged();
    }
    [[nodiscard]] const QStringList& statusChoices() const { return m_statusChoices; }
    void setStatusChoices(const QStringList& value)
    {
        if (m_statusChoices == value)
            return;
        m_statusChoices = value;
        emit statusChoicesChanged();
    }
    [[nodiscard]] int tableDensity() const { return m_tableDensity; }
    void setTableDensity(int value)
    {
        if (m_tableDensity == value)
            return;
        m_tableDensity = value;
        emit tableDensityChanged();
    }
    [[nodiscard]] const QStringList& tagSuggestions() const { return m_tagSuggestions; }
    void setTagSuggestions(const QStringList& value)
    {
        if (m_tagSuggestions == value)
            return;
        m_tagSuggestions = value;
        emit tagSuggestionsChanged();
    }
    [[nodiscard]] int themeIndex() const { return m_themeIndex; }
    // The index is stored without a check against a list of themes, so a reader has to cope with
    // values outside its own range.
    void setThemeIndex(int value)
    {
        if (m_themeIndex == value)
            return;
        m_themeIndex = value;
        emit themeIndexChanged();
    }
    [[nodiscard]] double settingsViewportY() const { return m_settingsViewportY; }
    // Keeping the offset here lets it outlive the QML view that reports it, as long as this object
    // exists.
    void setSettingsViewportY(double value)
    {
        // Exact comparison suits a scroll offset that is echoed back: the identical value stops
        // here, while even a fraction of a pixel is passed on.
        if (m_settingsViewportY == value)
            return;
        m_settingsViewportY = value;
        emit settingsViewportYChanged();
    }
    [[nodiscard]] bool appearanceOpen() const { return m_appearanceOpen; }
    // Sets the flag alone; the showAppearance handler is not called, so any preparation done there
    // is skipped.
    void setAppearanceOpen(bool value)
    {
        if (m_appearanceOpen == value)
            return;
        m_appearanceOpen = value;
        emit appearanceOpenChanged();
    }
    [[nodiscard]] const QString& preferencesMessage() const { return m_preferencesMessage; }
    // The message and preferencesError are separate properties with separate signals. Between the
    // two calls observers can see the new text with the old error flag, so the order of the calls
    // is visible to them.
    void setPreferencesMessage(const QString& value)
    {
        if (m_preferencesMessage == value)
            return;
        m_preferencesMessage = value;
        emit preferencesMessageChanged();
    }
    [[nodiscard]] bool preferencesError() const { return m_preferencesError; }
    void setPreferencesError(bool value)
    {
        if (m_preferencesError == value)
            return;
        m_preferencesError = value;
        emit preferencesErrorChanged();
    }
    [[nodiscard]] bool preferencesDirty() const { return m_preferencesDirty; }
    // Must be set and cleared explicitly. None of the preference setters above touches it, so
    // changing the theme index, for instance, does not mark anything as dirty by itself.
    void setPreferencesDirty(bool value)
    {
        if (m_preferencesDirty == value)
            return;
        m_preferencesDirty = value;
        emit preferencesDirtyChanged();
    }
    // add-custom-field; installed by on_add_custom_field
    Q_INVOKABLE void addCustomField(const QString& name, int valueTypeIndex) { m_addCustomField.invoke(name, valueTypeIndex); }
    void onAddCustomField(Callback<QString, int>::Handler handler) { m_addCustomField.install(std::move(handler)); }
    // add-managed-choice; installed by on_add_managed_choice
    Q_INVOKABLE void addManagedChoice(const QString& kind, const QString& label) { m_addManagedChoice.invoke(kind, label); }
    void onAddManagedChoice(Callback<QString, QString>::Handler handler) { m_addManagedChoice.install(std::move(handler)); }
    // add-tag-suggestion; installed by on_add_tag_suggestion
    Q_INVOKABLE void addTagSuggestion(const QString& label) { m_addTagSuggestion.invoke(label); }
    void onAddTagSuggestion(Callback<QString>::Handler handler) { m_addTagSuggestion.install(std::move(handler)); }
    // add-media-option; installed by on_add_media_option
    Q_INVOKABLE void addMediaOption(const QString& label) { m_addMediaOption.invoke(label); }
    void onAddMediaOption(Callback<QString>::Handler handler) { m_addMediaOption.install(std::move(handler)); }
    // add-priority-option; installed by on_add_priority_option
    Q_INVOKABLE void addPriorityOption(const QString& label) { m_addPriorityOption.invoke(label); }
    void onAddPriorityOption(Callback<QString>::Handler handler) { m_addPriorityOption.install(std::move(handler)); }
    // revert-appearance; installed by window
    Q_INVOKABLE void revertAppearance() { m_revertAppearance.invoke(); }
    void onRevertAppearance(Callback<>::Handler handler) { m_revertAppearance.install(std::move(handler)); }
    // create-backup-now; installed by on_create_backup_now
    Q_INVOKABLE void createBackupNow() { m_createBackupNow.invoke(); }
    void onCreateBackupNow(Callback<>::Handler handler) { m_createBackupNow.install(std::move(handler)); }
    // set-font-size-step; installed by on_set_font_size_step
    Q_INVOKABLE void setFontSizeStep(int step) { m_setFontSizeStep.invoke(step); }
    void onSetFontSizeStep(Callback<int>::Handler handler) { m_setFontSizeStep.install(std::move(handler)); }
    // show-appearance; installed by window
    Q_INVOKABLE void showAppearance() { m_showAppearance.invoke(); }
    void onShowAppearance(Callback<>::Handler handler) { m_showAppearance.install(std::move(handler)); }
    // save-preferences; installed by on_save_preferences
    Q_INVOKABLE void savePreferences(int themeIndex, int fontSizeStep, int tableDensity, bool showCellTooltips, bool fitColumnsOnOpen, bool siteFitColumnsOnOpen, int importDuplicatePolicy, int backupRetention) { m_savePreferences.invoke(themeIndex, fontSizeStep, tableDensity, showCellTooltips, fitColumnsOnOpen, siteFitColumnsOnOpen, importDuplicatePolicy, backupRetention); }
    // The handler's parameters must follow the same order as savePreferences. Neighbouring values
    // share a type, and int and bool convert to each other, so a mix-up would not be caught at
    // compile time.
    void onSavePreferences(Callback<int, int, int, bool, bool, bool, int, int>::Handler handler) { m_savePreferences.install(std::move(handler)); }
    // remove-media-option; installed by on_remove_media_option
    Q_INVOKABLE void removeMediaOption(int index) { m_removeMediaOption.invoke(index); }
    void onRemoveMediaOption(Callback<int>::Handler handler) { m_removeMediaOption.install(std::move(handler)); }
    // remove-priority-option; installed by on_remove_priority_option
    Q_INVOKABLE void removePriorityOption(int index) { m_removePriorityOption.invoke(index); }
    void onRemovePriorityOption(Callback<int>::Handler handler) { m_removePriorityOption.install(std::move(handler)); }
    // commit-preferences; installed by window
    Q_INVOKABLE void commitPreferences() { m_commitPreferences.invoke(); }
    void onCommitPreferences(Callback<>::Handler handler) { m_commitPreferences.install(std::move(handler)); }
    // set-fit-columns-on-open; installed by on_set_fit_columns_on_open
    Q_INVOKABLE void setFitColumnsOnOpen(bool fitColumnsOnOpen, bool siteFitColumnsOnOpen) { m_setFitColumnsOnOpen.invoke(fitColumnsOnOpen, siteFitColumnsOnOpen); }
    // The handler is taken by value and moved into the slot, so a caller may pass a temporary or
    // move its own in without a further copy here.
    void onSetFitColumnsOnOpen(Callback<bool, bool>::Handler handler) { m_setFitColumnsOnOpen.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Where the installer is not "window", its name is "on_" plus the callback name with
        // dashes turned into underscores, as in "set-font-size-step" and "on_set_font_size_step".
        // These are literals, so renaming a callback means changing both by hand.
        out.push_back({"add-custom-field", "on_add_custom_field", &m_addCustomField});
        out.push_back({"add-managed-choice", "on_add_managed_choice", &m_addManagedChoice});
        out.push_back({"add-tag-suggestion", "on_add_tag_suggestion", &m_addTagSuggestion});
        out.push_back({"add-media-option", "on_add_media_option", &m_addMediaOption});
        out.push_back({"add-priority-option", "on_add_priority_option", &m_addPriorityOption});
        out.push_back({"revert-appearance", "window", &m_revertAppearance});
        out.push_back({"create-backup-now", "on_create_backup_now", &m_createBackupNow});
        out.push_back({"set-font-size-step", "on_set_font_size_step", &m_setFontSizeStep});
        out.push_back({"show-appearance", "window", &m_showAppearance});
        out.push_back({"save-preferences", "on_save_preferences", &m_savePreferences});
        out.push_back({"remove-media-option", "on_remove_media_option", &m_removeMediaOption});
        out.push_back({"remove-priority-option", "on_remove_priority_option", &m_removePriorityOption});
        out.push_back({"commit-preferences", "window", &m_commitPreferences});
        out.push_back({"set-fit-columns-on-open", "on_set_fit_columns_on_open", &m_setFitColumnsOnOpen});
    }

signals:
    void backupRetentionChanged();
    void customFieldChoicesChanged();
    void environmentChoicesChanged();
    void fitColumnsOnOpenChanged();
    void fontSizeStepChanged();
    void importDuplicatePolicyChanged();
    void newMediaOptionChanged();
    void mediaOptionsChanged();
    void newPriorityOptionChanged();
    void priorityOptionsChanged();
    void newCustomFieldNameChanged();
    // Emitted by the code that moc generates for the MEMBER property when a write changes the
    // value. Code that assigned the field directly would have to emit this itself.
    void newCustomFieldTypeChanged();
    void newEnvironmentChoiceChanged();
    void newStatusChoiceChanged();
    void newTagSuggestionChanged();
    void showCellTooltipsChanged();
    void siteFitColumnsOnOpenChanged();
    void statusChoicesChanged();
    void tableDensityChanged();
    void tagSuggestionsChanged();
    void themeIndexChanged();
    void settingsViewportYChanged();
    void appearanceOpenChanged();
    void preferencesMessageChanged();
    void preferencesErrorChanged();
    void preferencesDirtyChanged();

private:
    int m_backupRetention{7};
    QStringList m_customFieldChoices;
    // Starting choices until a setter replaces them. Order matters to anything that selects by
    // position: "Production" is index 0 and "Local" is index 4.
    QStringList m_environmentChoices{{QStringLiteral("Production"), QStringLiteral("Staging"), QStringLiteral("Development"), QStringLiteral("Test"), QStringLiteral("Local")}};
    bool m_fitColumnsOnOpen{false};
    int m_fontSizeStep{2};
    int m_importDuplicatePolicy{0};
    QString m_newMediaOption;
    QStringList m_mediaOptions;
    RowListModel<OperationRow> m_operationRows{this};
    QString m_newPriorityOption;
    QStringList m_priorityOptions;
    RowListModel<ProjectRow> m_projectRows{this};
    QString m_newCustomFieldName;
    // Reached from outside through the property system, for example by a QML binding or
    // setProperty with "newCustomFieldType".
    int m_newCustomFieldType{0};
    QString m_newEnvironmentChoice;
    QString m_newStatusChoice;
    QString m_newTagSuggestion;
    bool m_showCellTooltips{true};
    bool m_siteFitColumnsOnOpen{false};
    // Like the environment list, this is a default that setStatusChoices replaces entirely;
    // "Active" is index 0 and "Retired" is index 5.
    QStringList m_statusChoices{{QStringLiteral("Active"), QStringLiteral("Maintenance"), QStringLiteral("Attention"), QStringLiteral("Offline"), QStringLiteral("Planned"), QStringLiteral("Retired")}};
    int m_tableDensity{1};
    QStringList m_tagSuggestions;
    int m_themeIndex{0};
    double m_settingsViewportY{0.0};
    bool m_appearanceOpen{false};
    QString m_preferencesMessage;
    bool m_preferencesError{false};
    bool m_preferencesDirty{false};
    Callback<QString, int> m_addCustomField{this};
    Callback<QString, QString> m_addManagedChoice{this};
    Callback<QString> m_addTagSuggestion{this};
    Callback<QString> m_addMediaOption{this};
    Callback<QString> m_addPriorityOption{this};
    Callback<> m_revertAppearance{this};
    Callback<> m_createBackupNow{this};
    Callback<int> m_setFontSizeStep{this};
    Callback<> m_showAppearance{this};
    // The template arguments mirror the savePreferences parameters one for one. Adding a
    // preference means extending this type, the invokable, the installer's handler type and the
    // handler together.
    Callback<int, int, int, bool, bool, bool, int, int> m_savePreferences{this};
    Callback<int> m_removeMediaOption{this};
    Callback<int> m_removePriorityOption{this};
    Callback<> m_commitPreferences{this};
    Callback<bool, bool> m_setFitColumnsOnOpen{this};
};

}  // namespace pelvo
