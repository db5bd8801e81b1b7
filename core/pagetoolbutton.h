#pragma once

#include <QEvent>
#include <QHelpEvent>
#include <QIcon>
#include <QLatin1String>
#include <QSize>
#include <QToolButton>
#include <QToolTip>

// The style sheet fixes the page buttons' width; a caption wider than that is elided by the
// style (each side of the label loses the button's 2-pixel frame). Its tool tip then shows the
// caption whole, unless the button has a tool tip of its own.
class ElidedCaptionTip : public QObject {
public:
    using QObject::QObject;

    static bool elided(const QToolButton* button)
    {
        return button->fontMetrics().horizontalAdvance(button->text()) > button->width() - 4;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (event->type() != QEvent::ToolTip || !button || !button->toolTip().isEmpty()
            || !elided(button))
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), button->text(), button);
        return true;
    }
};

// A page tool-strip button: the icon named under ":/res/images/8x/", its text under it.
inline QToolButton* pageToolButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QStringLiteral(":/res/images/8x/") + QLatin1String(icon)));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->installEventFilter(new ElidedCaptionTip(button));
    return button;
}
