/*
 * Builds the common shell of a caution dialog and offers helpers to fill it. setupFrame comes
 * first, because it creates the page that a derived form then passes to picture and text as the
 * parent of its labels. The widgets belong to the dialog through Qt's parent chain, so the
 * pointers kept here own nothing.
 */
#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QWidget>

// The frame that the homing and locked-state dialogs share: a dark title strip over a
// two-page stack whose first page carries the content at fixed positions.
struct CautionFrame {
    QGridLayout* gridLayout = nullptr;
    QWidget* widgetTitle = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* labelTitle = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* page = nullptr;
    QWidget* page_2 = nullptr;

    // Meant for one call per dialog, since a widget can have only one layout installed. A name the
    // dialog already has is kept.
    void setupFrame(QDialog* dialog, const char* name, int width, int height)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QString::fromLatin1(name));
        dialog->resize(width, height);
        // The leading dot matches plain QWidget objects and no subclasses, so the stack needs a
        // rule of its own to be white.
        dialog->setStyleSheet(
            QStringLiteral(".QWidget{background-color: rgb(255, 255, 255);}\n"
                           "QStackedWidget{background-color: rgb(255, 255, 255)}"));
        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);

        widgetTitle = new QWidget(dialog);
        widgetTitle->setObjectName(QStringLiteral("widgetTitle"));
        // Without a selector the colours apply to the strip's children too, which is how the title
        // label gets its white text.
        widgetTitle->setStyleSheet(
            QStringLiteral("background-color: rgb(60, 63, 79);\ncolor:#FFFFFF;"));
        horizontalLayout = new QHBoxLayout(widgetTitle);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        const QMargins m = horizontalLayout->contentsMargins();
        // Keeps the style's left margin as the title's indent and drops the others, so the label's
        // minimum height of 32 sets that of the strip.
        horizontalLayout->setContentsMargins(m.left(), 0, 0, 0);
        labelTitle = new QLabel(widgetTitle);
        labelTitle->setObjectName(QStringLiteral("labelTitle"));
        labelTitle->setMinimumHeight(32);
        labelTitle->setStyleSheet(QString());
        horizontalLayout->addWidget(labelTitle);
        gridLayout->addWidget(widgetTitle, 0, 0);

        stackedWidget = new QStackedWidget(dialog);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        // Created without a parent: addWidget makes the stack the owner of both pages.
        page = new QWidget();
        page->setObjectName(QStringLiteral("page"));
        stackedWidget->addWidget(page);
        page_2 = new QWidget();
        page_2->setObjectName(QStringLiteral("page_2"));
        stackedWidget->addWidget(page_2);
        stackedWidget->setCurrentIndex(0);
        gridLayout->addWidget(stackedWidget, 1, 0);
    }

    // The picture is stretched to fill the geometry, whatever its own size or proportions. The
    // label belongs to the page.
    static QLabel* picture(QWidget* page, const QRect& geometry, const QString& path)
    {
        auto* label = new QLabel(page);
        label->setObjectName(QStringLiteral("label_3"));
        label->setGeometry(geometry);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        label->setPixmap(QPixmap(path));
        label->setScaledContents(true);
        return label;
    }

    // Returns an empty, word-wrapping label; the caller sets the words, so that they are
    // translated in the caller's own context.
    static QLabel* text(QWidget* page, const QRect& geometry)
    {
        auto* label = new QLabel(page);
        label->setObjectName(QStringLiteral("labelText"));
        label->setGeometry(geometry);
        QFont font;
        font.setFamily(QStringLiteral("微软雅黑"));
        font.setPointSize(12);
        label->setFont(font);
        label->setWordWrap(true);
        return label;
    }

    // Makes a push button look like a hyperlink. The literal lives as long as the program, so the
    // pointer stays valid.
    static const char* linkStyle()
    {
        return "text-decoration:underline;\nbackground:transparent;\ncolor: rgb(42, 208, 255);";
    }
};
