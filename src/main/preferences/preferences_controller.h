#pragma once

#include <QObject>

#include "main/window/property.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "main/preferences/managed_choices.h"
#include "main/preferences/preferences.h"
#include "main/shell/window_rules.h"
#include "main/window/joined_workers.h"
#include "main/window/read_elsewhere.h"
#include "main/window/read_failure.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/workspace_cells.h"
#include "storage/change_detector.h"

namespace pelvo {

class AppWindowInterface;

// The settings page: preferences, the appearance popup, backups and the
// managed vocabularies. The invokable methods are the handlers; the QML
// tests record the virtual ones.
class PreferencesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int backupRetention READ backupRetention WRITE setBackupRetention NOTIFY backupRetentionChanged)
    // "Create backup now" is copying and checking on a worker thread.
    Q_PROPERTY(bool backupBusy READ backupBusy NOTIFY backupBusyChanged)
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
    // The drop-downs' choices of the projects and operations pages.
    Q_PROPERTY(int selectedPriorityIndex MEMBER m_selectedPriorityIndex NOTIFY selectedPriorityIndexChanged)
    Q_PROPERTY(int selectedMediaIndex MEMBER m_selectedMediaIndex NOTIFY selectedMediaIndexChanged)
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
    explicit PreferencesController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(PreferencesController)

    [[nodiscard]] int backupRetention() const { return m_backupRetention; }
    void setBackupRetention(int value) { assign_property(this, m_backupRetention, value, &PreferencesController::backupRetentionChanged); }
    [[nodiscard]] const QStringList& customFieldChoices() const { return m_customFieldChoices; }
    void setCustomFieldChoices(const QStringList& value) { assign_property(this, m_customFieldChoices, value, &PreferencesController::customFieldChoicesChanged); }
    [[nodiscard]] const QStringList& environmentChoices() const { return m_environmentChoices; }
    void setEnvironmentChoices(const QStringList& value) { assign_property(this, m_environmentChoices, value, &PreferencesController::environmentChoicesChanged); }
    [[nodiscard]] bool fitColumnsOnOpen() const { return m_fitColumnsOnOpen; }
    void writeFitColumnsOnOpen(bool value)
    {
        if (m_fitColumnsOnOpen == value)
            return;
        m_fitColumnsOnOpen = value;
        emit fitColumnsOnOpenChanged();
    }
    [[nodiscard]] int fontSizeStep() const { return m_fontSizeStep; }
    void writeFontSizeStep(int value)
    {
        if (m_fontSizeStep == value)
            return;
        m_fontSizeStep = value;
        emit fontSizeStepChanged();
    }
    [[nodiscard]] int importDuplicatePolicy() const { return m_importDuplicatePolicy; }
    void setImportDuplicatePolicy(int value) { assign_property(this, m_importDuplicatePolicy, value, &PreferencesController::importDuplicatePolicyChanged); }
    [[nodiscard]] const QString& newMediaOption() const { return m_newMediaOption; }
    void setNewMediaOption(const QString& value) { assign_property(this, m_newMediaOption, value, &PreferencesController::newMediaOptionChanged); }
    [[nodiscard]] const QStringList& mediaOptions() const { return m_mediaOptions; }
    void setMediaOptions(const QStringList& value) { assign_property(this, m_mediaOptions, value, &PreferencesController::mediaOptionsChanged); }
    [[nodiscard]] RowListModel<OperationRow>& operationRows() { return m_operationRows; }
    [[nodiscard]] RowListModelBase* operationRowsModel() { return &m_operationRows; }
    [[nodiscard]] const QString& newPriorityOption() const { return m_newPriorityOption; }
    void setNewPriorityOption(const QString& value) { assign_property(this, m_newPriorityOption, value, &PreferencesController::newPriorityOptionChanged); }
    [[nodiscard]] const QStringList& priorityOptions() const { return m_priorityOptions; }
    void setPriorityOptions(const QStringList& value) { assign_property(this, m_priorityOptions, value, &PreferencesController::priorityOptionsChanged); }
    [[nodiscard]] RowListModel<ProjectRow>& projectRows() { return m_projectRows; }
    [[nodiscard]] RowListModelBase* projectRowsModel() { return &m_projectRows; }
    [[nodiscard]] const QString& newCustomFieldName() const { return m_newCustomFieldName; }
    void setNewCustomFieldName(const QString& value) { assign_property(this, m_newCustomFieldName, value, &PreferencesController::newCustomFieldNameChanged); }
    [[nodiscard]] const QString& newEnvironmentChoice() const { return m_newEnvironmentChoice; }
    void setNewEnvironmentChoice(const QString& value) { assign_property(this, m_newEnvironmentChoice, value, &PreferencesController::newEnvironmentChoiceChanged); }
    [[nodiscard]] const QString& newStatusChoice() const { return m_newStatusChoice; }
    void setNewStatusChoice(const QString& value) { assign_property(this, m_newStatusChoice, value, &PreferencesController::newStatusChoiceChanged); }
    [[nodiscard]] const QString& newTagSuggestion() const { return m_newTagSuggestion; }
    void setNewTagSuggestion(const QString& value) { assign_property(this, m_newTagSuggestion, value, &PreferencesController::newTagSuggestionChanged); }
    [[nodiscard]] bool showCellTooltips() const { return m_showCellTooltips; }
    void setShowCellTooltips(bool value) { assign_property(this, m_showCellTooltips, value, &PreferencesController::showCellTooltipsChanged); }
    [[nodiscard]] bool siteFitColumnsOnOpen() const { return m_siteFitColumnsOnOpen; }
    void setSiteFitColumnsOnOpen(bool value) { assign_property(this, m_siteFitColumnsOnOpen, value, &PreferencesController::siteFitColumnsOnOpenChanged); }
    [[nodiscard]] const QStringList& statusChoices() const { return m_statusChoices; }
    void setStatusChoices(const QStringList& value) { assign_property(this, m_statusChoices, value, &PreferencesController::statusChoicesChanged); }
    [[nodiscard]] int tableDensity() const { return m_tableDensity; }
    void setTableDensity(int value) { assign_property(this, m_tableDensity, value, &PreferencesController::tableDensityChanged); }
    // Every managed tag and the tags of the active servers and bookmarks.
    // Nothing the window shows lists them, so they are read the first time
    // something asks for them after the managed choices changed, not at
    // start-up (a pass over every server and bookmark).
    [[nodiscard]] const QStringList& tagSuggestions() const;
    void setTagSuggestions(const QStringList& value)
    {
        m_tagSuggestionsStale = false;
        assign_property(this, m_tagSuggestions, value, &PreferencesController::tagSuggestionsChanged);
    }
    // The managed choices were read again from `db`: the suggestions follow
    // when next asked for, read from the attached workspace (at once when
    // `db` is not that workspace's).
    void tagSuggestionsMoved(sqlite3* db);
    [[nodiscard]] int themeIndex() const { return m_themeIndex; }
    void setThemeIndex(int value) { assign_property(this, m_themeIndex, value, &PreferencesController::themeIndexChanged); }
    [[nodiscard]] double settingsViewportY() const { return m_settingsViewportY; }
    void setSettingsViewportY(double value) { assign_property(this, m_settingsViewportY, value, &PreferencesController::settingsViewportYChanged); }
    [[nodiscard]] bool appearanceOpen() const { return m_appearanceOpen; }
    void setAppearanceOpen(bool value) { assign_property(this, m_appearanceOpen, value, &PreferencesController::appearanceOpenChanged); }
    [[nodiscard]] const QString& preferencesMessage() const { return m_preferencesMessage; }
    void setPreferencesMessage(const QString& value) { assign_property(this, m_preferencesMessage, value, &PreferencesController::preferencesMessageChanged); }
    [[nodiscard]] bool preferencesError() const { return m_preferencesError; }
    void setPreferencesError(bool value) { assign_property(this, m_preferencesError, value, &PreferencesController::preferencesErrorChanged); }
    [[nodiscard]] bool preferencesDirty() const { return m_preferencesDirty; }
    void setPreferencesDirty(bool value) { assign_property(this, m_preferencesDirty, value, &PreferencesController::preferencesDirtyChanged); }
    void attach(WorkspaceDb db);

    // Stores all eight preferences at once (clamped) and shows them.
    virtual void savePreferences(int themeIndex, int fontSizeStep, int tableDensity, bool showCellTooltips,
                                     bool fitColumnsOnOpen, bool siteFitColumnsOnOpen, int importDuplicatePolicy,
                                     int backupRetention);
    // The preferences as read at the start or for the workspace opened: shown
    // when read; else the page says what it could not read, and neither a
    // save nor a backup acts on the defaults it shows instead until a read
    // works (`readStoredAgain`, as the settings page opens).
    void showStored(const Result<Preferences>& stored);
    void readStoredAgain();
    // Saves the settings page's current values and reports on its message line.
    Q_INVOKABLE void commitPreferences();
    // Each table's switch passes the other table's flag unchanged.
    Q_INVOKABLE virtual void setFitColumnsOnOpen(bool fitColumnsOnOpen, bool siteFitColumnsOnOpen);
    // The appearance popup works on a snapshot that a revert puts back.
    Q_INVOKABLE void showAppearance();
    Q_INVOKABLE void revertAppearance();
    // Stores the preferences as the page's "Save settings" does and closes
    // the popup, unless the save failed: then it stays open with the error.
    Q_INVOKABLE void applyAppearance();
    // An automatic backup with the retention the page shows.
    Q_INVOKABLE virtual void createBackupNow();

    // The managed vocabularies (managed_choices.cpp).
    // Each adds what the settings page's field for it holds and empties it.
    Q_INVOKABLE virtual void addCustomField();
    // `kind` is "status" or "environment".
    Q_INVOKABLE virtual void addManagedChoice(const QString& kind);
    Q_INVOKABLE virtual void addTagSuggestion();
    // Priority and media values: refusals and failures stay silent, the
    // input keeps its text; the last value can never go.
    // The projects and operations pages read their lists again as they open:
    // other pages add and archive projects meanwhile.
    Q_INVOKABLE void refreshProjectsAndOptions();
    // The same read, asked without waiting: under another program's lock the
    // lists shown stay and a worker brings them once the lock goes.
    Status readProjectsAndOptions();
    Q_INVOKABLE virtual void addMediaOption(const QString& label);
    Q_INVOKABLE virtual void addPriorityOption(const QString& label);
    Q_INVOKABLE virtual void removeMediaOption(int index);
    Q_INVOKABLE virtual void removePriorityOption(int index);

    [[nodiscard]] bool backupBusy() const { return m_backupBusy; }

signals:
    void backupBusyChanged();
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
    void selectedPriorityIndexChanged();
    void selectedMediaIndexChanged();
    void newCustomFieldNameChanged();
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
    bool startPlansRead();
    void finishPlansRead(CameElsewhere<ProjectsAndOptions>& came);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    shell::AppearanceSnapshot m_snapshot;
    int m_backupRetention{7};
    bool m_backupBusy{false};
    std::uint64_t m_backupRuns{0};
    QStringList m_customFieldChoices;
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
    int m_selectedPriorityIndex{0};
    int m_selectedMediaIndex{0};
    QString m_newCustomFieldName;
    int m_newCustomFieldType{0};
    QString m_newEnvironmentChoice;
    QString m_newStatusChoice;
    QString m_newTagSuggestion;
    bool m_showCellTooltips{true};
    bool m_siteFitColumnsOnOpen{false};
    QStringList m_statusChoices{{QStringLiteral("Active"), QStringLiteral("Maintenance"), QStringLiteral("Attention"), QStringLiteral("Offline"), QStringLiteral("Planned"), QStringLiteral("Retired")}};
    int m_tableDensity{1};
    mutable QStringList m_tagSuggestions;
    mutable bool m_tagSuggestionsStale{false};
    int m_themeIndex{0};
    double m_settingsViewportY{0.0};
    bool m_appearanceOpen{false};
    QString m_preferencesMessage;
    bool m_preferencesError{false};
    bool m_preferencesDirty{false};
    ReadFailure m_storedRead;
    // Last: the workers are joined before anything they post to goes.
    JoinedWorkers m_backups;
    ReadElsewhere m_plansReads;
};

}  // namespace pelvo
