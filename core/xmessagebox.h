#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

class Ui_XMessageBox;
class QEvent;
class QShowEvent;

// The program's own frameless message box: dark title bar, standard icon, wrapped text, a
// Close button, an optional Yes button and an optional link button. Callers use the four
// static helpers, which answer 0x4000 (Yes) when the box was accepted and 0x10000 otherwise.
// While a box with a parent is open, a translucent black overlay dims that parent.
class XMessageBox : public QDialog {
    Q_OBJECT
public:
    XMessageBox(QWidget* parent, const QString& title, const QString& text, const QPixmap& icon,
        bool showYes);
    ~XMessageBox() override;

    static int information(QWidget* parent, const QString& title, const QString& text);
    static int question(QWidget* parent, const QString& title, const QString& text);
    static int warning(QWidget* parent, const QString& title, const QString& text);
    static int questionWithLink(
        QWidget* parent, const QString& title, const QString& text, QString linkText, QString url);

    // Shows the link button with this text; it opens the URL. Either empty: nothing changes.
    void setLink(QString linkText, QString url);

    int exec() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Ui_XMessageBox* ui;
};
