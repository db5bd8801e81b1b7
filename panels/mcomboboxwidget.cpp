/*
 * Sends the device commands for a tool action picked from two combo boxes. Each action item
 * carries its command text as item data, with the parts for the tools split by "|"; picking an
 * action takes the part at the tool combo's index and sends its commands over g_QSerial. Picking a
 * tool sends nothing and only adds or removes the Blow item.
 */
#include "panels/mcomboboxwidget.h"

#include "core/qserial.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace {
const char* const BlowData = "M3S500";
}

MComboBoxWidget::MComboBoxWidget(QWidget* parent)
    : QWidget(parent)
    , horizontalLayout(new QHBoxLayout(this))
    , comboBoxFirst(new QComboBox(this))
    , comboBoxSecond(new QComboBox(this))
{
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    comboBoxFirst->setObjectName(QStringLiteral("comboBoxFirst"));
    comboBoxSecond->setObjectName(QStringLiteral("comboBoxSecond"));
    comboBoxFirst->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    comboBoxSecond->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    horizontalLayout->addWidget(comboBoxFirst);
    horizontalLayout->addWidget(comboBoxSecond);

    comboBoxFirst->addItem(tr("SuctionCup"));
    comboBoxFirst->addItem(tr("Gripper"));
    comboBoxFirst->addItem(tr("BallGripper"));
    // One part per tool, in tool order; a part may hold several ";"-separated commands.
    comboBoxSecond->addItem(tr("ON"), QStringLiteral("M3S1000|M3S40;M4E45|M3S1000"));
    comboBoxSecond->addItem(tr("OFF"), QStringLiteral("M3S0|M3S60;M4E65|M3S0"));
    // Blow stays last, at index 2, because onFirstActivated removes it by that position. Its data
    // has no "|", so it is sent without looking at the tool.
    comboBoxSecond->addItem(tr("Blow"), QLatin1String(BlowData));

    connect(comboBoxFirst, SIGNAL(activated(QString)), this, SLOT(onFirstActivated(QString)));
    connect(comboBoxSecond, SIGNAL(activated(QString)), this, SLOT(onSecondActivated(QString)));
}

MComboBoxWidget::~MComboBoxWidget() = default;

void MComboBoxWidget::setComboWidths(int first, int second)
{
    if (first >= 0)
        comboBoxFirst->setFixedWidth(first);
    if (second >= 0)
        comboBoxSecond->setFixedWidth(second);
}

void MComboBoxWidget::setSpacing(int spacing)
{
    horizontalLayout->setSpacing(spacing);
}

void MComboBoxWidget::onFirstActivated(const QString&)
{
    // Only the suction cup can blow.
    if (comboBoxFirst->currentIndex() != 0) {
        // The count tells whether Blow is there, so going from one gripper to the other removes
        // nothing more.
        if (comboBoxSecond->count() > 2)
            comboBoxSecond->removeItem(2);
    } else if (comboBoxSecond->count() <= 2) {
        comboBoxSecond->addItem(tr("Blow"), QLatin1String(BlowData));
    }
}

void MComboBoxWidget::onSecondActivated(const QString&)
{
    const QStringList parts
        = comboBoxSecond->currentData().toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() == 1) {
        g_QSerial.send(parts.first());
        return;
    }
    const int tool = comboBoxFirst->currentIndex();
    if (tool < 0 || tool >= parts.size())
        return;
    // With Gripper (index 1) and ON, the part is "M3S40;M4E45", which goes out as M3S40 and then
    // M4E45.
    const QStringList commands = parts.at(tool).split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (const QString& command : commands) {
        if (!command.isEmpty())
            g_QSerial.send(command);
    }
}
