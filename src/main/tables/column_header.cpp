/*
 * Builds a column header from child rectangles, texts and input parts, and turns clicks, keys,
 * drags and accessibility presses into requests for a sort, a width or a column copy. The parts
 * hold their own hover and press state and call back into the header, which colours itself and its
 * children in restyle() and places them in layout(). A sort is only asked for by signal; the
 * header looks sorted once its current sort is set from outside. Both restyle() and layout() do
 * nothing before componentComplete(), which finds the theme and then applies the sort codes
 * gathered so far. Tooltips reach their shared clock through the nearest ancestor with a QML
 * context.
 */
#include "main/tables/column_header.h"

#include <QCursor>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquicktext_p.h>

#include <array>

#include "main/servers/table_rules.h"
#include "main/window/property.h"

namespace pelvo {

namespace {

// What the look reads of the theme; a change of any of them restyles.
constexpr std::array kThemeProperties{"strongBorder", "strongTintedSurface", "tintedSurface", "focusColour",
                                      "teal",         "secondaryText",       "baseFontSize",  "buttonFrame",
                                      "pressedFill",  "hoverFill",           "mainText"};

// A QML singleton of the module, reached through `item`'s own imports once
// per engine (RowButton keeps the theme under the same key).
QObject* module_singleton(const QQuickItem* item, const char* key, const QString& name)
{
    // An item made outside QML has no engine; the null answer leaves callers on their own
    // defaults.
    QQmlEngine* engine = qmlEngine(item);
    if (!engine)
        return nullptr;
    auto* found = engine->property(key).value<QObject*>();
    if (!found) {
        QQmlExpression lookup(qmlContext(item), const_cast<QQuickItem*>(item), name);
        found = lookup.evaluate().value<QObject*>();
        // Only a successful lookup is kept, so a name that could not be resolved yet is tried
        // again on the next call.
        if (found)
            engine->setProperty(key, QVariant::fromValue(found));
    }
    return found;
}

// Calls the QML function `name` of `object` with one object argument,
// whatever types its annotations gave it; answers what it returns as an
// object.
QObject* call_function(QObject* object, const char* name, QObject* argument)
{
    if (!object)
        return nullptr;
    const QMetaObject* mo = object->metaObject();
    // Method indexes start with the base classes, so counting down finds the most derived function
    // of that name first. Name and parameter count decide the match, and the first match is the
    // one called.
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = mo->method(i);
        if (method.name() != name || method.parameterCount() != 1)
            continue;
        // The argument is passed as a type name and an address, so the address has to hold what
        // the function declares: a QVariant for an untyped QML parameter, the bare object pointer
        // for a typed one.
        QVariant variantArgument = QVariant::fromValue(argument);
        const bool variantParameter = method.parameterMetaType(0) == QMetaType::fromType<QVariant>();
        const QGenericArgument arg(method.parameterMetaType(0).name(),
                                   variantParameter ? static_cast<void*>(&variantArgument)
                                                    : static_cast<void*>(&argument));
        // The storage for the result must match the declared return type as well: a QVariant is
        // filled and then unwrapped, an object pointer is written directly. With any other return
        // type the function still runs, but the answer is null.
        const QMetaType returns = method.returnMetaType();
        if (returns == QMetaType::fromType<QVariant>()) {
            QVariant result;
            // The direct connection makes the call finish before invoke() returns, which matters
            // because the argument and the result live on this stack frame.
            method.invoke(object, Qt::DirectConnection, QGenericReturnArgument(returns.name(), &result), arg);
            return result.value<QObject*>();
        }
        if (returns.flags() & QMetaType::PointerToQObject) {
            QObject* result = nullptr;
            method.invoke(object, Qt::DirectConnection, QGenericReturnArgument(returns.name(), &result), arg);
            return result;
        }
        method.invoke(object, Qt::DirectConnection, arg);
        return nullptr;
    }
    return nullptr;
}

// The last argument creates the attached object if the item has none yet, so calling this has a
// lasting effect on the item. The answer can still be null, and callers check for it.
QQuickAccessibleAttached* accessible_of(QObject* object)
{
    // By its function, not its type: the type lookup answers nothing before
    // an engine has read Qt Quick's types.
    return qobject_cast<QQuickAccessibleAttached*>(
        qmlAttachedPropertiesObject(object, QQmlPrivate::attachedPropertiesFunc<QQuickAccessibleAttached>(), true));
}

bool is_activation_key(int key)
{
    // Key_Return is the main key and Key_Enter the keypad's, so both are needed.
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The parent becomes both owner and visual parent: it deletes the rectangle, and siblings made
// later are drawn above it.
QQuickRectangle* make_rectangle(QQuickItem* parent, const char* objectName = nullptr)
{
    auto* r = new QQuickRectangle(parent);
    if (objectName)
        r->setObjectName(QLatin1String(objectName));
    return r;
}

}  // namespace

// --- HeaderToolTip ---------------------------------------------------------

HeaderToolTip::HeaderToolTip(QQuickItem* owner) : QObject(owner), m_owner(owner)
{
}

void HeaderToolTip::setText(const QString& text)
{
    assign_property(this, m_text, text, &HeaderToolTip::textChanged);
}

bool HeaderToolTip::shown() const
{
    // Read from the bubble each time instead of being stored; before the first showBubble() there
    // is no bubble and the answer is false.
    return m_bubble && m_bubble->property("visible").toBool();
}

QObject* HeaderToolTip::clock() const
{
    // The owner is made by its header, whose QML context names the clock.
    for (const QQuickItem* item = m_owner; item; item = item->parentItem()) {
        if (qmlContext(item))
            return module_singleton(item, "pelvoToolTipClock", QStringLiteral("ToolTipClock"));
    }
    return nullptr;
}

void HeaderToolTip::setHovered(bool hovered, QPointF position)
{
    // Taken before the early return, so a repeated enter still updates where the bubble will open.
    if (hovered)
        m_position = position;
    if (hovered == m_hovered)
        return;
    // Set before the clock is started, since showBubble() refuses to open anything while this is
    // false.
    m_hovered = hovered;
    emit hoveredChanged();
    QObject* c = clock();
    if (hovered) {
        if (c) {
            // The clock holds the tooltip while it waits; the item owns it.
            QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
            call_function(c, "start", this);
        }
    } else {
        if (c)
            call_function(c, "stop", this);
        // Closed even when no clock was found. The bubble itself is kept and opened again on a
        // later hover.
        if (m_bubble)
            QMetaObject::invokeMethod(m_bubble, "close");
    }
}

void HeaderToolTip::showBubble()
{
    // The pointer may have left while the clock was waiting; a late call then opens nothing.
    if (!m_hovered)
        return;
    if (!m_bubble) {
        // Made on first use, so headers that are never hovered cost no bubble. If the clock or its
        // function is missing this stays null and the next call tries again.
        m_bubble = call_function(clock(), "makeBubble", this);
        if (!m_bubble)
            return;
        const QMetaObject* mo = m_bubble->metaObject();
        // The bubble's type is known only at run time, so its notify signal is looked up by
        // property name and chained to shownChanged().
        const QMetaProperty visible = mo->property(mo->indexOfProperty("visible"));
        if (visible.hasNotifySignal())
            connect(m_bubble, visible.notifySignal(), this,
                    metaObject()->method(metaObject()->indexOfSignal("shownChanged()")));
        emit bubbleChanged();
    }
    QMetaObject::invokeMethod(m_bubble, "close");
    m_bubble->setProperty("x", m_position.x());
    // The bubble opens 8 below the recorded pointer position: a pointer at (40, 12) puts it at
    // (40, 20).
    m_bubble->setProperty("y", m_position.y() + 8);
    QMetaObject::invokeMethod(m_bubble, "open");
}

// --- ColumnHeaderPart ------------------------------------------------------

ColumnHeaderPart::ColumnHeaderPart(Kind kind, SortableColumnHeader* header, QQuickItem* parent)
    : QQuickItem(parent), m_kind(kind), m_header(header)
{
    // Each kind switches on only the input it needs. Only the click area gets a tooltip, which is
    // why the hover handlers test m_tip, and the focus part accepts neither hover nor mouse
    // buttons.
    switch (kind) {
    case ClickArea:
        setObjectName(QStringLiteral("clickArea"));
        setAcceptHoverEvents(true);
        // Every button, as the QML header's click area took them: Qt 6.4
        // gave its MouseArea, which held the hover tooltip's HoverHandler,
        // the presses of every button (a right click sorts, even through
        // the copy button, which takes only the left one).
        setAcceptedMouseButtons(Qt::AllButtons);
        setCursor(Qt::PointingHandCursor);
        m_tip = new HeaderToolTip(this);
        break;
    case FocusKey:
        setObjectName(QStringLiteral("focusScope"));
        setActiveFocusOnTab(true);
        break;
    case ResizeDrag:
        setObjectName(QStringLiteral("resizeDrag"));
        setAcceptHoverEvents(true);
        setAcceptedMouseButtons(Qt::LeftButton);
        setCursor(Qt::SizeHorCursor);
        break;
    }
}

void ColumnHeaderPart::setContainsMouse(bool contains)
{
    // The part draws nothing itself; the header reads this state back in restyle(), so a change
    // has to be reported to it.
    if (assign_property(this, m_containsMouse, contains, &ColumnHeaderPart::containsMouseChanged))
        m_header->partChanged();
}

void ColumnHeaderPart::setPressed(bool pressed)
{
    if (assign_property(this, m_pressed, pressed, &ColumnHeaderPart::pressedChanged))
        m_header->partChanged();
}

void ColumnHeaderPart::hoverEnterEvent(QHoverEvent* event)
{
    setContainsMouse(true);
    if (m_tip)
        m_tip->setHovered(true, event->position());
}

void ColumnHeaderPart::hoverMoveEvent(QHoverEvent* event)
{
    if (m_tip)
        m_tip->moveTo(event->position());
}

void ColumnHeaderPart::hoverLeaveEvent(QHoverEvent*)
{
    setContainsMouse(false);
    if (m_tip)
        m_tip->setHovered(false);
}

void ColumnHeaderPart::mousePressEvent(QMouseEvent* event)
{
    // Ignoring the press lets it go on to the item beneath.
    if (m_kind == FocusKey) {
        event->ignore();
        return;
    }
    // The start of a drag, in the part's own coordinates; mouseMoveEvent() measures the new width
    // from it.
    m_pressX = event->position().x();
    setPressed(true);
    // A press can arrive with no hover before it, as from a touch screen, and the part should
    // light up then too.
    setContainsMouse(true);
    event->accept();
}

void ColumnHeaderPart::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    setContainsMouse(contains(event->position()));
    // The handle moves with the header's right edge, so the sum stays steady during a drag. At
    // width 120, pressed at x 5 and dragged to x 9, it asks for 120 + 9 - 5 = 124. Once the header
    // has that width, the unmoved pointer reads x 5 again and the request is still 124.
    if (m_kind == ResizeDrag)
        m_header->requestResize(m_header->width() + event->position().x() - m_pressX);
}

void ColumnHeaderPart::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before setPressed(false) clears the flag it reads. Releasing outside the part
    // cancels the click.
    const bool click = m_pressed && contains(event->position());
    setPressed(false);
    if (click && m_kind == ClickArea)
        m_header->activate();
}

void ColumnHeaderPart::mouseUngrabEvent()
{
    // When the grab is taken away no release follows, so without this the part would stay lit as
    // pressed.
    setPressed(false);
}

void ColumnHeaderPart::keyPressEvent(QKeyEvent* event)
{
    if (m_kind == FocusKey && is_activation_key(event->key())) {
        event->accept();
        // A held key keeps toggling, as repeated presses do.
        m_header->activate();
    } else {
        // Other keys go on to the parent items, so whatever handles them further up still gets
        // them.
        event->ignore();
    }
}

void ColumnHeaderPart::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // A part disabled under the pointer drops its press, hover and tooltip here, so it does not
    // come back lit when it is enabled again.
    if (change == ItemEnabledHasChanged && !value.boolValue) {
        setPressed(false);
        setContainsMouse(false);
        if (m_tip)
            m_tip->setHovered(false);
    }
}

// --- ColumnCopyButton ------------------------------------------------------

ColumnCopyButton::ColumnCopyButton(SortableColumnHeader* header) : QQuickRectangle(header), m_header(header)
{
    setObjectName(QStringLiteral("copyColumn"));
    setSize({32, 30});
    setRadius(5);
    setActiveFocusOnTab(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::PointingHandCursor);
    // The icon: two overlapping sheets.
    for (int i = 0; i < 2; ++i) {
        QQuickRectangle* sheet = make_rectangle(this);
        sheet->setPosition(i == 0 ? QPointF(9, 6) : QPointF(12, 10));
        sheet->setSize({11, 13});
        sheet->setRadius(1);
        sheet->border()->setWidth(1);
        m_sheets[i] = sheet;
    }
    m_tip = new HeaderToolTip(this);
    connect(this, &QQuickItem::activeFocusChanged, this, [this] {
        // There is no accessible object until makeAccessible() has run, so focus and title changes
        // before that skip it; makeAccessible() then reads the current values.
        if (m_accessible)
            m_accessible->set_focused(hasActiveFocus());
        emit focusedChanged();
        restyle();
    });
    nameTitle();
}

void ColumnCopyButton::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    nameTitle();
    emit titleChanged();
}

void ColumnCopyButton::nameTitle()
{
    // For the title "Price" the tooltip reads "Copy column: Price (displayed rows)" and the
    // accessible name "Copy column Price".
    m_tip->setText(QStringLiteral("Copy column: ") + m_title + QStringLiteral(" (displayed rows)"));
    if (m_accessible)
        m_accessible->setName(QStringLiteral("Copy column ") + m_title);
}

// Called from the header's classBegin(), once: a second call would connect pressAction again and
// each accessible press would then ask for two copies.
void ColumnCopyButton::makeAccessible()
{
    m_accessible = accessible_of(this);
    if (!m_accessible)
        return;
    m_accessible->setRole(QAccessible::Button);
    m_accessible->setName(QStringLiteral("Copy column ") + m_title);
    m_accessible->setDescription(
        QStringLiteral("Copy all displayed rows in this column. Does not change sorting."));
    m_accessible->set_checkable(false);
    m_accessible->set_checked(false);
    m_accessible->set_focusable(true);
    m_accessible->set_focused(hasActiveFocus());
    connect(m_accessible, &QQuickAccessibleAttached::pressAction, this, &ColumnCopyButton::activate);
}

void ColumnCopyButton::takeFocus()
{
    forceActiveFocus(Qt::OtherFocusReason);
}

void ColumnCopyButton::activate()
{
    emit clicked();
}

void ColumnCopyButton::restyle()
{
    const bool focused = hasActiveFocus();
    const QColor focusColour = m_header->themeColour("focusColour", "#0f7665");
    border()->setWidth(focused ? 2 : 1);
    // Focus wins over hover for the frame, while the fill below ignores focus and lets a press win
    // over hover. A focused button under a press shows both the focus frame and the pressed fill.
    border()->setColor(focused   ? focusColour
                       : m_hovered ? m_header->themeColour("buttonFrame", "#718579")
                                   : QColor(Qt::transparent));
    setColor(m_pressed   ? m_header->themeColour("pressedFill", "#bdd0c2")
             : m_hovered ? m_header->themeColour("hoverFill", "#ccdcd0")
                         : QColor(Qt::transparent));
    if (focused && !m_focusRing) {
        // Made the first time the button takes the focus, under the sheets.
        m_focusRing = make_rectangle(this, "focusRing");
        m_focusRing->stackBefore(m_sheets[0]);
        // Three beyond the 32 by 30 button on each side: 32 + 6 = 38 wide and 30 + 6 = 36 high.
        m_focusRing->setPosition({-3, -3});
        m_focusRing->setSize({38, 36});
        m_focusRing->setRadius(7);
        m_focusRing->setColor(Qt::transparent);
        m_focusRing->border()->setWidth(2);
    }
    // Once made, the ring is hidden rather than deleted, and its colour follows the theme on each
    // restyle.
    if (m_focusRing) {
        m_focusRing->setVisible(focused);
        m_focusRing->border()->setColor(focusColour);
    }
    const QColor sheetFill = m_header->themeColour("tintedSurface", "#e7ede5");
    const QColor sheetFrame = m_header->themeColour("mainText", "#203c30");
    for (QQuickRectangle* sheet : m_sheets) {
        sheet->setColor(sheetFill);
        sheet->border()->setColor(sheetFrame);
    }
}

void ColumnCopyButton::setPressed(bool pressed)
{
    if (assign_property(this, m_pressed, pressed, &ColumnCopyButton::pressedChanged))
        restyle();
}

void ColumnCopyButton::setHovered(bool hovered)
{
    if (assign_property(this, m_hovered, hovered, &ColumnCopyButton::hoveredChanged))
        restyle();
}

void ColumnCopyButton::hoverEnterEvent(QHoverEvent* event)
{
    setHovered(true);
    m_tip->setHovered(true, event->position());
}

void ColumnCopyButton::hoverMoveEvent(QHoverEvent* event)
{
    m_tip->moveTo(event->position());
}

void ColumnCopyButton::hoverLeaveEvent(QHoverEvent*)
{
    setHovered(false);
    m_tip->setHovered(false);
}

void ColumnCopyButton::mousePressEvent(QMouseEvent* event)
{
    // A click also moves the keyboard focus here, so Space or Enter can repeat the copy.
    forceActiveFocus(Qt::MouseFocusReason);
    setPressed(true);
    setHovered(true);
    event->accept();
}

void ColumnCopyButton::mouseMoveEvent(QMouseEvent* event)
{
    // Pressed until released; lit while the pointer stays on the button.
    setHovered(contains(event->position()));
}

void ColumnCopyButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the flag is cleared; leaving the button before the release cancels the copy.
    const bool click = m_pressed && contains(event->position());
    setPressed(false);
    if (click)
        activate();
}

void ColumnCopyButton::mouseUngrabEvent()
{
    setPressed(false);
}

void ColumnCopyButton::keyPressEvent(QKeyEvent* event)
{
    if (is_activation_key(event->key())) {
        event->accept();
        activate();
    } else {
        event->ignore();
    }
}

// --- SortableColumnHeader --------------------------------------------------

SortableColumnHeader::SortableColumnHeader(QQuickItem* parent) : QQuickRectangle(parent)
{
    // In the order the QML header made them: it is the stacking and the
    // Tab order.
    m_divider = make_rectangle(this, "divider");

    m_captionText = new QQuickText(this);
    m_captionText->setObjectName(QStringLiteral("caption"));
    // Plain text shows a caption holding markup characters exactly as written.
    m_captionText->setTextFormat(QQuickText::PlainText);
    m_captionText->setVAlign(QQuickText::AlignVCenter);
    m_captionText->setElideMode(QQuickText::ElideRight);

    // Plain text that the header's name already tells: no accessible item.
    m_sortIndicator = new QQuickText(this);
    m_sortIndicator->setObjectName(QStringLiteral("sortIndicator"));
    m_sortIndicator->setTextFormat(QQuickText::PlainText);
    m_sortIndicator->setHAlign(QQuickText::AlignHCenter);
    m_sortIndicator->setVAlign(QQuickText::AlignVCenter);

    m_clickArea = new ColumnHeaderPart(ColumnHeaderPart::ClickArea, this, this);
    // Made after the click area, so it lies above it and gets left presses first; made before the
    // focus part, so Tab reaches the copy button before the sort.
    m_copyButton = new ColumnCopyButton(this);
    m_focusScope = new ColumnHeaderPart(ColumnHeaderPart::FocusKey, this, this);

    m_resizeHandle = make_rectangle(this, "resizeHandle");
    m_resizeLine = make_rectangle(m_resizeHandle);
    // The line covers 11 to 13 of the 14 wide handle, ending where the divider's last unit begins.
    m_resizeLine->setPosition({11, 6});
    m_resizeLine->setWidth(2);
    m_resizeDrag = new ColumnHeaderPart(ColumnHeaderPart::ResizeDrag, this, m_resizeHandle);

    connect(m_copyButton, &ColumnCopyButton::clicked, this, &SortableColumnHeader::copyColumnRequested);
    connect(m_focusScope, &QQuickItem::activeFocusChanged, this, &SortableColumnHeader::updateFocus);
    // Both items report to updateFocus(), because holdsFocus() is true when either has the focus.
    connect(m_copyButton, &QQuickItem::activeFocusChanged, this, &SortableColumnHeader::updateFocus);

    // Neither sortable nor copyable until QML says otherwise; the look and
    // the texts wait for componentComplete.
    m_sortIndicator->setVisible(false);
    m_resizeHandle->setVisible(false);
    m_clickArea->setEnabled(false);
    m_focusScope->setEnabled(false);
    m_copyButton->setVisible(false);
    setEnabled(false);
}

void SortableColumnHeader::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    // While QML makes the header, the caption waits for its place and font
    // (componentComplete): its text is laid out once.
    if (isComponentComplete())
        m_captionText->setText(caption);
    m_caption = caption;
    m_copyButton->setTitle(caption);
    if (m_captionAccessible)
        m_captionAccessible->setName(caption);
    emit captionChanged();
    // Comes after m_caption is assigned, since the accessible label is built from it.
    nameAccessible();
}

void SortableColumnHeader::setAscendingSort(int sort)
{
    if (assign_property(this, m_ascending, sort, &SortableColumnHeader::ascendingSortChanged))
        sortCodesChanged();
}

void SortableColumnHeader::setDescendingSort(int sort)
{
    if (assign_property(this, m_descending, sort, &SortableColumnHeader::descendingSortChanged))
        sortCodesChanged();
}

void SortableColumnHeader::setCurrentSort(int sort)
{
    if (assign_property(this, m_current, sort, &SortableColumnHeader::currentSortChanged))
        sortCodesChanged();
}

void SortableColumnHeader::setCopyable(bool copyable)
{
    if (!assign_property(this, m_copyable, copyable, &SortableColumnHeader::copyableChanged))
        return;
    m_copyButton->setVisible(copyable);
    // The actions column reports itself disabled; a copy button keeps working.
    if (isComponentComplete())
        setEnabled(sortable() || m_copyable);
    emit clickAreaWidthChanged();
    layout();
}

void SortableColumnHeader::setFontSize(qreal size)
{
    // Set even when the size equals the current one: from now on the size is the caller's, and
    // restyle() stops deriving it from the theme.
    m_fontSizeSet = true;
    if (assign_property(this, m_fontSize, size, &SortableColumnHeader::fontSizeChanged))
        restyle();
}

int SortableColumnHeader::sortState() const
{
    return TableRules::sortState(m_current, m_ascending, m_descending);
}

bool SortableColumnHeader::sorted() const
{
    return sortState() != TableRules::NotSorted;
}

QString SortableColumnHeader::hint() const
{
    return TableRules::sortHint(m_current, m_ascending, m_descending);
}

bool SortableColumnHeader::focused() const
{
    return m_focusScope->hasActiveFocus();
}

bool SortableColumnHeader::holdsFocus() const
{
    return focused() || m_copyButton->hasActiveFocus();
}

void SortableColumnHeader::activate()
{
    const int sort = TableRules::sortRequest(m_current, m_ascending, m_descending);
    // A negative answer means there is no sort to ask for. The current sort is not touched here,
    // so the arrow changes only when setCurrentSort() is called.
    if (sort >= 0)
        emit sortRequested(sort);
}

// The one place that brings the children in line with the sort codes. All three sort setters and
// componentComplete() end here, so anything new that depends on the codes belongs here too.
void SortableColumnHeader::sortCodesChanged()
{
    emit sortChanged();
    // While QML makes the header, its sort codes and current sort come one
    // by one: componentComplete applies them once.
    if (!isComponentComplete())
        return;
    const bool canSort = sortable();
    m_sortIndicator->setVisible(canSort);
    m_resizeHandle->setVisible(canSort);
    m_clickArea->setEnabled(canSort);
    m_focusScope->setEnabled(canSort);
    // Disabling an item disables its children, so a column that cannot be sorted but can be copied
    // must stay enabled for its copy button to work.
    setEnabled(canSort || m_copyable);
    m_clickArea->toolTip()->setText(hint());
    if (m_accessible) {
        m_accessible->setDescription(TableRules::headerDescription(m_ascending));
        m_accessible->set_focusable(canSort);
    }
    nameAccessible();
    const int state = sortState();
    m_sortIndicator->setText(state == TableRules::SortedAscending    ? QStringLiteral("\u2191")
                             : state == TableRules::SortedDescending ? QStringLiteral("\u2193")
                                                                     : QStringLiteral("\u2195"));
    restyle();
    // The caption's width depends on whether the column is sortable, so a change of codes can move
    // things even at the same size.
    layout();
}

void SortableColumnHeader::nameAccessible()
{
    if (m_accessible)
        m_accessible->setName(TableRules::sortLabel(m_caption, m_current, m_ascending, m_descending));
}

void SortableColumnHeader::updateFocus()
{
    // Runs for either item's focus change and compares with the last reported values, so focus
    // reaching the copy button alone emits no focusedChanged().
    const bool nowFocused = focused();
    if (nowFocused != m_focused) {
        m_focused = nowFocused;
        if (m_accessible)
            m_accessible->set_focused(nowFocused);
        emit focusedChanged();
        restyle();
    }
    const bool holds = holdsFocus();
    if (holds != m_holdsFocus) {
        m_holdsFocus = holds;
        emit holdsFocusChanged();
    }
}

void SortableColumnHeader::partChanged()
{
    restyle();
}

void SortableColumnHeader::classBegin()
{
    QQuickRectangle::classBegin();
    // Here rather than in the constructor: QML gives the item its own QML
    // data after constructing it, and attached objects live there.
    m_accessible = accessible_of(this);
    if (m_accessible) {
        m_accessible->setRole(QAccessible::Button);
        m_accessible->setDescription(TableRules::headerDescription(m_ascending));
        m_accessible->set_focusable(sortable());
        m_accessible->set_focused(false);
        nameAccessible();
        // An accessible press takes the same way as a click or a key.
        connect(m_accessible, &QQuickAccessibleAttached::pressAction, this, &SortableColumnHeader::activate);
    }
    m_captionAccessible = accessible_of(m_captionText);
    if (m_captionAccessible) {
        m_captionAccessible->setRole(QAccessible::StaticText);
        m_captionAccessible->setName(m_caption);
    }
    m_copyButton->makeAccessible();
}

void SortableColumnHeader::componentComplete()
{
    // Has to come first: it makes isComponentComplete() true, without which the calls below would
    // return early. The theme follows, so that the first restyle already has its colours.
    QQuickRectangle::componentComplete();
    connectTheme();
    // Restyles and lays out.
    sortCodesChanged();
    m_captionText->setText(m_caption);
}

void SortableColumnHeader::connectTheme()
{
    m_theme = module_singleton(this, "pelvoTheme", QStringLiteral("Theme"));
    // Without a theme the header still works, using the fallback colours and font size.
    if (!m_theme)
        return;
    const QMetaObject* mo = m_theme->metaObject();
    // Found by its text, so restyle() must stay known to the meta-object under exactly this
    // signature for theme changes to reach it.
    const QMetaMethod update = metaObject()->method(metaObject()->indexOfMethod("restyle()"));
    for (const char* name : kThemeProperties) {
        // A name the theme lacks gives an invalid property with no notify signal, and is skipped.
        const QMetaProperty property = mo->property(mo->indexOfProperty(name));
        if (property.hasNotifySignal())
            connect(m_theme, property.notifySignal(), this, update);
    }
}

QColor SortableColumnHeader::themeColour(const char* name, const char* fallback) const
{
    const QVariant v = m_theme ? m_theme->property(name) : QVariant();
    // The fallback serves both a missing theme and a missing property, so a misspelt name shows up
    // only as a colour that ignores the theme.
    return v.isValid() ? v.value<QColor>() : QColor(QLatin1String(fallback));
}

qreal SortableColumnHeader::baseFontSize() const
{
    const QVariant v = m_theme ? m_theme->property("baseFontSize") : QVariant();
    return v.isValid() ? v.toReal() : 13;
}

void SortableColumnHeader::restyle()
{
    if (!isComponentComplete())
        return;
    const QColor strongBorder = themeColour("strongBorder", "#aebfb1");
    const bool lit = m_clickArea->containsMouse() || m_clickArea->pressed();
    // Hover or press wins over the sorted tint, and the sorted tint over the plain one.
    setColor(lit        ? strongBorder
             : sorted() ? themeColour("strongTintedSurface", "#dceee8")
                        : themeColour("tintedSurface", "#e7ede5"));
    border()->setWidth(m_focused ? 2 : 0);
    border()->setColor(themeColour("focusColour", "#0f7665"));
    m_divider->setColor(strongBorder);

    const qreal base = baseFontSize();
    // With a base size of 13 the caption becomes 10 and the sort mark below 16. The comparison
    // keeps fontSizeChanged() to real changes.
    if (!m_fontSizeSet && base - 3 != m_fontSize) {
        m_fontSize = base - 3;
        emit fontSizeChanged();
    }
    const QColor textColour = sorted() ? themeColour("teal", "#16715e") : themeColour("secondaryText", "#52645b");
    QFont font = m_captionText->font();
    // As a QML binding of a number to the integer pixel size.
    font.setPixelSize(static_cast<int>(m_fontSize));
    font.setWeight(QFont::Bold);
    m_captionText->setFont(font);
    m_captionText->setColor(textColour);
    QFont markFont = m_sortIndicator->font();
    markFont.setPixelSize(static_cast<int>(base + 3));
    markFont.setWeight(QFont::Bold);
    m_sortIndicator->setFont(markFont);
    m_sortIndicator->setColor(textColour);

    const bool handleLit = m_resizeDrag->containsMouse() || m_resizeDrag->pressed();
    m_resizeHandle->setColor(handleLit ? strongBorder : QColor(Qt::transparent));
    m_resizeLine->setColor(handleLit ? themeColour("teal", "#16715e") : strongBorder);

    // The copy button takes its colours through the header and has no theme connection of its own,
    // so theme changes reach it here.
    m_copyButton->restyle();
}

void SortableColumnHeader::layout()
{
    if (!isComponentComplete())
        return;
    const qreal w = width();
    const qreal h = height();
    m_divider->setPosition({w - 1, 0});
    m_divider->setSize({1, h});
    m_captionText->setPosition({10, 0});
    // The caption gives up room for what stands to its right: at width 200 it gets 118 when
    // copyable, 162 when only sortable and 184 when neither.
    m_captionText->setSize({m_copyable ? w - 82 : sortable() ? w - 38 : w - 16, h});
    m_sortIndicator->setPosition({m_copyable ? w - 78 : w - 34, 0});
    m_sortIndicator->setSize({20, h});
    const qreal clickWidth = clickAreaWidth();
    m_clickArea->setPosition({(w - clickWidth) / 2, 0});
    m_clickArea->setSize({clickWidth, h});
    // The button is 32 wide, so it ends at w - 14, just where the resize handle starts. At height
    // 40 it sits at y 5.
    m_copyButton->setPosition({w - 46, (h - 30) / 2});
    m_focusScope->setPosition({w / 2, 0});
    // No width, so it covers nothing the pointer could hit; it exists to take the keyboard focus.
    m_focusScope->setSize({0, h});
    m_resizeHandle->setPosition({w - 14, 0});
    m_resizeHandle->setSize({14, h});
    // The line starts at 6, so this leaves the same gap below: 28 long in a header 40 high.
    m_resizeLine->setHeight(h - 12);
    m_resizeDrag->setSize({14, h});
}

void SortableColumnHeader::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickRectangle::geometryChange(newGeometry, oldGeometry);
    // The click area's width follows the header's, so its notification is sent from here; a move
    // or a change of height alone does not send it.
    if (newGeometry.width() != oldGeometry.width())
        emit clickAreaWidthChanged();
    layout();
}

}  // namespace pelvo
