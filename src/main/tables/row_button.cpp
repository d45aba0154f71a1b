#include "main/tables/row_button.h"

#include <QCursor>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquicktext_p.h>

#include <array>

#include "main/tables/column_header.h"
#include "main/window/property.h"

namespace pelvo {

namespace {

// What the look reads of the theme; a change of any of them restyles.
constexpr std::array kThemeProperties{"column",    "dark",     "focusColour", "buttonFrame",
                                      "pressedFill", "hoverFill", "mainText",   "baseFontSize"};

constexpr qreal kCaptionInset = 3;

}  // namespace

RowButton::RowButton(QQuickItem* parent) : QQuickRectangle(parent)
{
    setRadius(5);
    setActiveFocusOnTab(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::PointingHandCursor);

    // Plain text that the button's name already tells: no accessible item.
    m_caption = new QQuickText(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setTextFormat(QQuickText::PlainText);
    m_caption->setHAlign(QQuickText::AlignHCenter);
    m_caption->setVAlign(QQuickText::AlignVCenter);
    // One line: a second one would be cut by the row's short button.
    m_caption->setElideMode(QQuickText::ElideRight);

    connect(this, &QQuickItem::activeFocusChanged, this, [this] {
        if (m_accessible)
            m_accessible->set_focused(hasActiveFocus());
        emit focusedChanged();
        restyle();
    });
    restyle();
}

void RowButton::setText(const QString& text)
{
    if (text == m_text)
        return;
    // While QML makes the button, the caption waits for its place and font
    // (componentComplete): its text is laid out once.
    if (isComponentComplete())
        m_caption->setText(text);
    assign_property(this, m_text, text, &RowButton::textChanged);
    nameAccessible();
}

void RowButton::setAccessibleLabel(const QString& label)
{
    if (assign_property(this, m_accessibleLabel, label, &RowButton::accessibleLabelChanged))
        nameAccessible();
}

void RowButton::nameAccessible()
{
    if (m_accessible)
        m_accessible->setName(m_accessibleLabel.isEmpty() ? m_text : m_accessibleLabel);
}

void RowButton::setFlat(bool flat)
{
    if (assign_property(this, m_flat, flat, &RowButton::flatChanged))
        restyle();
}

void RowButton::setFontSize(qreal size)
{
    m_fontSizeSet = true;
    if (assign_property(this, m_fontSize, size, &RowButton::fontSizeChanged))
        restyle();
}

void RowButton::takeFocus()
{
    forceActiveFocus(Qt::OtherFocusReason);
}

void RowButton::activate()
{
    if (isEnabled())
        emit clicked();
}

void RowButton::classBegin()
{
    QQuickRectangle::classBegin();
    // Here rather than in the constructor: QML gives the item its own
    // QML data after constructing it, and attached objects live there.
    // By its function, not its type: the type lookup answers nothing before
    // an engine has read Qt Quick's types.
    m_accessible = qobject_cast<QQuickAccessibleAttached*>(
        qmlAttachedPropertiesObject(this, QQmlPrivate::attachedPropertiesFunc<QQuickAccessibleAttached>(), true));
    if (m_accessible) {
        m_accessible->setRole(QAccessible::Button);
        nameAccessible();
        m_accessible->set_checkable(false);
        m_accessible->set_checked(false);
        m_accessible->set_focusable(true);
        connect(m_accessible, &QQuickAccessibleAttached::pressAction, this, &RowButton::activate);
    }
}

void RowButton::componentComplete()
{
    QQuickRectangle::componentComplete();
    connectTheme();
    restyle();
    m_caption->setText(m_text);
}

void RowButton::connectTheme()
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return;
    // The theme is a QML singleton, reached through the button's own
    // imports once per engine.
    static constexpr auto kThemeKey = "pelvoTheme";
    m_theme = engine->property(kThemeKey).value<QObject*>();
    if (!m_theme) {
        QQmlExpression lookup(qmlContext(this), this, QStringLiteral("Theme"));
        m_theme = lookup.evaluate().value<QObject*>();
        if (!m_theme)
            return;
        engine->setProperty(kThemeKey, QVariant::fromValue(m_theme.data()));
    }
    const QMetaObject* mo = m_theme->metaObject();
    const QMetaMethod update = metaObject()->method(metaObject()->indexOfMethod("restyle()"));
    for (const char* name : kThemeProperties) {
        const QMetaProperty property = mo->property(mo->indexOfProperty(name));
        if (property.hasNotifySignal())
            connect(m_theme, property.notifySignal(), this, update);
    }
}

QVariant RowButton::theme(const char* name) const
{
    return m_theme ? m_theme->property(name) : QVariant();
}

void RowButton::restyle()
{
    // Without the theme (a button made outside the program's window), the
    // first theme's colours.
    const int column = m_theme ? theme("column").toInt() : 0;
    const bool dark = m_theme && theme("dark").toBool();
    const auto colour = [this](const char* name, const char* fallback) {
        const QVariant v = theme(name);
        return v.isValid() ? v.value<QColor>() : QColor(QLatin1String(fallback));
    };
    const bool enabled = isEnabled();
    const bool focused = hasActiveFocus();

    border()->setWidth(focused ? 2 : 1);
    border()->setColor(focused ? colour("focusColour", "#0f7665")
                       : (m_flat && !m_hovered) ? QColor(Qt::transparent)
                       : !enabled ? QColor(QLatin1String("#bdc8be"))
                                  : colour("buttonFrame", "#718579"));
    static const std::array<const char*, 5> kFill{"#dce8df", "#d5e4fa", "#e9d8ba", "#dce8df", "#34485c"};
    if (!enabled)
        setColor(QColor(QLatin1String(dark ? "#2b3541" : "#e4e8e3")));
    else if (m_pressed)
        setColor(colour("pressedFill", "#bdd0c2"));
    else if (m_hovered)
        setColor(colour("hoverFill", "#ccdcd0"));
    else if (m_flat)
        setColor(Qt::transparent);
    else
        setColor(QColor(QLatin1String(kFill[static_cast<std::size_t>(column < 0 || column > 4 ? 0 : column)])));

    if (!m_fontSizeSet) {
        const QVariant base = theme("baseFontSize");
        const qreal size = base.isValid() ? base.toReal() : 13;
        if (size != m_fontSize) {
            m_fontSize = size;
            emit fontSizeChanged();
        }
    }
    QFont font = m_caption->font();
    // As a QML binding of a number to the integer pixel size.
    font.setPixelSize(static_cast<int>(m_fontSize));
    font.setWeight(QFont::DemiBold);
    m_caption->setFont(font);
    m_caption->setColor(!enabled ? QColor(QLatin1String(dark ? "#9caebf" : "#68756b"))
                                 : colour("mainText", "#203c30"));
    placeCaption();
}

void RowButton::placeCaption()
{
    if (!isComponentComplete())
        return;
    // A narrow inset: the row's captions fit their buttons whole at every
    // text size.
    const qreal y = m_pressed ? 1 : 0;
    m_caption->setPosition({kCaptionInset, y});
    m_caption->setSize({width() - 2 * kCaptionInset, height() - y});
}

void RowButton::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickRectangle::geometryChange(newGeometry, oldGeometry);
    placeCaption();
}

void RowButton::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickRectangle::itemChange(change, value);
    if (change == ItemEnabledHasChanged) {
        // A disabled button neither answers the pointer nor shows the hand.
        if (value.boolValue) {
            setCursor(Qt::PointingHandCursor);
        } else {
            unsetCursor();
            setPressed(false);
            setHovered(false);
        }
        restyle();
    }
}

void RowButton::setPressed(bool pressed)
{
    if (assign_property(this, m_pressed, pressed, &RowButton::pressedChanged))
        restyle();
}

void RowButton::setHovered(bool hovered)
{
    if (assign_property(this, m_hovered, hovered, &RowButton::hoveredChanged))
        restyle();
}

void RowButton::hoverEnterEvent(QHoverEvent* event)
{
    setHovered(isEnabled());
    if (m_caption->truncated()) {
        if (!m_tip)
            m_tip = new HeaderToolTip(this);
        m_tip->setText(m_text);
        m_tip->setHovered(true, event->position());
    }
}

void RowButton::hoverMoveEvent(QHoverEvent* event)
{
    if (m_tip)
        m_tip->moveTo(event->position());
}

void RowButton::hoverLeaveEvent(QHoverEvent*)
{
    setHovered(false);
    if (m_tip)
        m_tip->setHovered(false);
}

void RowButton::mousePressEvent(QMouseEvent* event)
{
    if (m_tip)
        m_tip->setHovered(false);
    forceActiveFocus(Qt::MouseFocusReason);
    setPressed(true);
    event->accept();
}

void RowButton::mouseMoveEvent(QMouseEvent* event)
{
    // Pressed while the pointer stays on the button; a release elsewhere
    // does not click.
    setPressed(contains(event->position()));
}

void RowButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && contains(event->position());
    setPressed(false);
    if (click)
        activate();
}

void RowButton::mouseUngrabEvent()
{
    setPressed(false);
}

void RowButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        // A held key acts once, not on every repeat.
        if (!event->isAutoRepeat())
            activate();
    } else {
        event->ignore();
    }
}

}  // namespace pelvo
