import QtQml

// The three switches of the record form that belong to the records page, not
// to the form: they start off with the page and keep their state while the
// form is destroyed and rebuilt for other records. The access-account switch
// is the controller's (`app.records.editAccessAccount`): closing it has to
// drop the removal mark there.
QtObject {
    // "More record details (optional)": the business, tags and notes section.
    property bool moreRecordDetails: false
    // "Edit service relationships": the service relations editor.
    property bool editServiceRelations: false
}
