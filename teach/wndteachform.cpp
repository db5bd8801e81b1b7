/*
 * Builds the teaching page's widget tree and lays it out: on the left a column of top bar, table
 * and bottom bar, on the right a narrow column that starts empty. setupUi creates each widget
 * under its parent, names it and keeps it in a member of Ui_WndTeach; layouts that nothing else
 * has to reach stay local. No signal is connected and no combo box is filled here. Captions are
 * set by retranslateUi, which setupUi calls last and which can run again for another language,
 * since it creates nothing.
 */
#include "teach/wndteachform.h"

#include "teach/teachtable.h"

#include "core/pagetoolbutton.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Sets spacing and margins to 0, because a layout otherwise takes them from the style and the
// fixed bar heights would not add up. It returns the base type, so a caller that stores the layout
// in a typed member casts it back to the class it has just created.
QBoxLayout* bare(QBoxLayout* layout, const char* name)
{
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Callers pass the width limit of the input above the caption, 60 for the pause edit and 100 for a
// combo, so that the centred text stands under its input. The text itself comes from
// retranslateUi.
QLabel* inputLabel(QWidget* parent, const char* name, int maxWidth)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(26);
    l->setMaximumWidth(maxWidth);
    return l;
}

QComboBox* inputCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumSize(80, 30);
    c->setMaximumWidth(100);
    return c;
}

}

// Run it once per page: a second call would create a second set of widgets, and Qt does not
// install a second layout on a widget that has one. Everything made here ends up owned by the page
// through Qt's parent chain, so the members must not be used after the page is deleted.
void Ui_WndTeach::setupUi(QWidget* page)
{
    page->setObjectName(QStringLiteral("WndTeach"));
    page->resize(1135, 572);
    page->setMinimumHeight(30);

    horizontalLayout = static_cast<QHBoxLayout*>(bare(new QHBoxLayout(page), "horizontalLayout"));

    TeachControlWidget = new QWidget(page);
    TeachControlWidget->setObjectName(QStringLiteral("TeachControlWidget"));
    verticalLayout_2
        = static_cast<QVBoxLayout*>(bare(new QVBoxLayout(TeachControlWidget), "verticalLayout_2"));

    // Top bar: file buttons, repeat count, player and record buttons.
    widget = new QWidget(TeachControlWidget);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setFixedHeight(55);
    auto* top = bare(new QHBoxLayout(widget), "horizontalLayout_4");
    BtnNew = pageToolButton(widget, "BtnNew", "newfile.png");
    BtnNew->setAutoRaise(true);
    BtnOpen = pageToolButton(widget, "BtnOpen", "open.png");
    BtnSave = pageToolButton(widget, "BtnSave", "save.png");
    BtnSaveAs = pageToolButton(widget, "BtnSaveAs", "saveas.png");
    BtnExportGCode = pageToolButton(widget, "BtnExportGCode", "export.png");
    BtnTransmit = pageToolButton(widget, "BtnTransmit", "download.png");
    BtnTransmit->setMinimumWidth(80);
    // The order in this list is the order on the bar, left to right; the order of creation above
    // does not decide it.
    for (QToolButton* b : { BtnNew, BtnOpen, BtnSave, BtnSaveAs, BtnExportGCode, BtnTransmit })
        top->addWidget(b);
    // The expanding spacer takes the spare width, which keeps the file buttons at the left and
    // pushes the repeat count and the player buttons to the right.
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    frame_2 = new QFrame(widget);
    frame_2->setObjectName(QStringLiteral("frame_2"));
    frame_2->setFrameShape(QFrame::StyledPanel);
    frame_2->setFrameShadow(QFrame::Raised);
    frame_2->setFixedWidth(70);
    auto* repeat = bare(new QVBoxLayout(frame_2), "verticalLayout_3");
    // Has to follow bare, which sets the margins to 0. Of the frame's 70 pixels at most 65 remain,
    // enough for the edit's 60.
    repeat->setContentsMargins(0, 0, 5, 0);
    // The spacers give way before the count and its caption do: a caption in a taller script
    // than Latin would otherwise be squeezed into the bar's 55 pixels and cut.
    repeat->addItem(new QSpacerItem(20, 25, QSizePolicy::Minimum, QSizePolicy::Preferred));
    // No validator limits what is typed; repeatCount in the player turns the text into a count
    // when Run is pressed: "abc" gives 1, "250" gives 100.
    lineEditRepeatValue = new QLineEdit(frame_2);
    lineEditRepeatValue->setObjectName(QStringLiteral("lineEditRepeatValue"));
    lineEditRepeatValue->setMaximumWidth(60);
    repeat->addWidget(lineEditRepeatValue);
    repeat->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Preferred));
    label_4 = new QLabel(frame_2);
    label_4->setObjectName(QStringLiteral("label_4"));
    label_4->setAlignment(Qt::AlignCenter);
    repeat->addWidget(label_4);
    repeat->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Preferred));
    top->addWidget(frame_2);

    BtnRun = pageToolButton(widget, "BtnRun", "run.png");
    BtnStop = pageToolButton(widget, "BtnStop", "stoppython.png");
    BtnStepRun = pageToolButton(widget, "BtnStepRun", "step.png");
    BtnAdd = pageToolButton(widget, "BtnAdd", "addpoint.png");
    BtnUpdate = pageToolButton(widget, "BtnUpdate", "update.png");
    for (QToolButton* b : { BtnRun, BtnStop, BtnStepRun, BtnAdd, BtnUpdate })
        top->addWidget(b);
    verticalLayout_2->addWidget(widget);

    // The bars above and below are fixed at 55 pixels, so the table takes the rest of the column:
    // 462 of the initial 572. The player later appends its notice label to this same layout, under
    // the bottom bar, and the table then gives up that height.
    tableWidget = new TeachTable(TeachControlWidget);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    verticalLayout_2->addWidget(tableWidget);

    // Bottom bar: row buttons and the (hidden) new-point group.
    horizontalWidget = new QWidget(TeachControlWidget);
    horizontalWidget->setObjectName(QStringLiteral("horizontalWidget"));
    horizontalWidget->setFixedHeight(55);
    auto* bottom = bare(new QHBoxLayout(horizontalWidget), "horizontalLayout_2");
    widget_3 = new QWidget(horizontalWidget);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    widget_3->setFixedHeight(55);
    auto* rowButtons = bare(new QHBoxLayout(widget_3), "horizontalLayout_3");
    BtnDel = pageToolButton(widget_3, "BtnDel", "delete.png");
    BtnUp = pageToolButton(widget_3, "BtnUp", "moveup.png");
    BtnDown = pageToolButton(widget_3, "BtnDown", "movedown.png");
    BtnUndo = pageToolButton(widget_3, "BtnUndo", "undo.png");
    BtnRedo = pageToolButton(widget_3, "BtnRedo", "redo.png");
    BtnCopy = pageToolButton(widget_3, "BtnCopy", "copy.png");
    BtnPaste = pageToolButton(widget_3, "BtnPaste", "paste.png");
    // List order is again screen order. The 90-pixel cap holds for each caption, whatever its
    // language.
    for (QToolButton* b : { BtnDel, BtnUp, BtnDown, BtnUndo, BtnRedo, BtnCopy, BtnPaste }) {
        b->setMaximumWidth(90);
        rowButtons->addWidget(b);
    }
    rowButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bottom->addWidget(widget_3);

    groupBox_2 = new QGroupBox(horizontalWidget);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    groupBox_2->setMinimumSize(200, 50);
    auto* group = bare(new QHBoxLayout(groupBox_2), "horizontalLayout_6");
    // Replaces the 0 that bare has set, so that the columns of the group do not touch.
    group->setSpacing(5);

    // The columns of this group are made without a parent and join it through addLayout; their
    // widgets are given groupBox_2 as parent from the start.
    auto* pause = bare(new QVBoxLayout(), "verticalLayout_4");
    edtPause = new QLineEdit(groupBox_2);
    edtPause->setObjectName(QStringLiteral("edtPause"));
    edtPause->setMinimumSize(40, 30);
    edtPause->setMaximumWidth(60);
    edtPause->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pause->addWidget(edtPause);
    label_2 = inputLabel(groupBox_2, "label_2", 60);
    pause->addWidget(label_2);
    group->addLayout(pause);

    auto* trigger = bare(new QVBoxLayout(), "verticalLayout_6");
    ctlTrigger = inputCombo(groupBox_2, "ctlTrigger");
    trigger->addWidget(ctlTrigger);
    label_3 = inputLabel(groupBox_2, "label_3", 100);
    trigger->addWidget(label_3);
    group->addLayout(trigger);

    // Kept in a member, unlike the other three columns, so that code outside setupUi can reach it.
    // It gets a caption here but no input.
    triggerValueLayout = static_cast<QVBoxLayout*>(bare(new QVBoxLayout(), "triggerValueLayout"));
    labletriggerValue = new QLabel(groupBox_2);
    labletriggerValue->setObjectName(QStringLiteral("labletriggerValue"));
    labletriggerValue->setAlignment(Qt::AlignCenter);
    labletriggerValue->setFixedWidth(80);
    triggerValueLayout->addWidget(labletriggerValue);
    group->addLayout(triggerValueLayout);

    auto* accessory = bare(new QVBoxLayout(), "verticalLayout_5");
    boxSlider = inputCombo(groupBox_2, "boxSlider");
    accessory->addWidget(boxSlider);
    label = inputLabel(groupBox_2, "label", 100);
    accessory->addWidget(label);
    group->addLayout(accessory);
    bottom->addWidget(groupBox_2);
    verticalLayout_2->addWidget(horizontalWidget);

    // Added before XmlControl and therefore first in the row. XmlControl is fixed at 265 pixels,
    // so this side takes all other width: 870 of the initial 1135.
    horizontalLayout->addWidget(TeachControlWidget);

    XmlControl = new QWidget(page);
    XmlControl->setObjectName(QStringLiteral("XmlControl"));
    XmlControl->setFixedWidth(265);
    verticalLayout = static_cast<QVBoxLayout*>(bare(new QVBoxLayout(XmlControl), "verticalLayout"));
    horizontalLayout->addWidget(XmlControl);

    // Must stay after the last widget is created: retranslateUi dereferences the members, which
    // are null until then.
    retranslateUi(page);
}

void Ui_WndTeach::retranslateUi(QWidget* page)
{
    // Translations are looked up by this context together with the English source text. If either
    // is changed without the translation files, Qt returns the source text and the caption appears
    // in English.
    auto tr = [](const char* text) { return QCoreApplication::translate("WndTeach", text); };
    page->setWindowTitle(tr("Form"));
    BtnNew->setText(tr("New"));
    BtnOpen->setText(tr("Open"));
    BtnSave->setText(tr("Save"));
    BtnSaveAs->setText(tr("SaveAs"));
    BtnExportGCode->setText(tr("Export"));
    BtnTransmit->setText(tr("Download"));
    // A placeholder is no value: text() stays empty until the user types, and the player takes an
    // empty edit as 1.
    lineEditRepeatValue->setPlaceholderText(tr("1-100"));
    label_4->setText(tr("Repeat"));
    BtnRun->setText(tr("Run"));
    BtnStop->setText(tr("Stop"));
    BtnStepRun->setText(tr("Step"));
    BtnAdd->setText(tr("Add"));
    BtnUpdate->setText(tr("Update"));
    BtnDel->setText(tr("Delete"));
    BtnUp->setText(tr("Up"));
    BtnDown->setText(tr("Down"));
    BtnUndo->setText(tr("Undo"));
    BtnRedo->setText(tr("Redo"));
    BtnCopy->setText(tr("Copy"));
    BtnPaste->setText(tr("Paste"));
    label_2->setText(tr("Pause"));
    label_3->setText(tr("Trigger"));
    labletriggerValue->setText(tr("Value"));
    label->setText(tr("Accessory"));
}
