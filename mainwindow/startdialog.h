#pragma once

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QMovie;
class QTextBrowser;
class QToolButton;

// The welcome dialog's form.
class Ui_StartDialog {
public:
    QToolButton* btnStart;
    QToolButton* btnUpdate;
    QCheckBox* checkBox;
    QLabel* labelImage;
    QWidget* widgetTitel;
    QToolButton* btnClose;
    QLabel* labelSoftwareName;
    QToolButton* btnTitleLanguage;
    QLabel* label;
    QLabel* label_2;
    QLabel* label_3;
    QLabel* label_4;
    QTextBrowser* textBrowser;
    QLabel* label_5;
    QTextBrowser* textBrowser_2;
    QTextBrowser* textBrowser_3;
    QLabel* label_6;
    QLabel* label_7;
    QFrame* line_horizontal_1;
    QFrame* line_horizontal_2;
    QLabel* label_8;
    QLabel* label_9;
    QLabel* label_10;
    QLabel* label_11;
    QFrame* line_horizontal_3;
    QLabel* label_12;
    QLabel* label_13;
    QLabel* label_14;
    QLabel* label_15;
    QLabel* label_16;
    QToolButton* btnDownloadDrive;

    void setupUi(QDialog* StartDialog);
    void retranslateUi(QDialog* StartDialog);
};

// The welcome dialog shown before the main window: quick start steps, the download page,
// "No reminder" and the interface language, whose change can restart the program.
class StartDialog : public QDialog {
    Q_OBJECT
public:
    explicit StartDialog(QWidget* parent = nullptr);
    ~StartDialog() override;

    // Runs the dialog; 1 after "Now start using", 0 when it ended any other way.
    int runModal();

    const Ui_StartDialog& form() const { return ui; }
    QMenu* languageMenu() const { return m_languageMenu; }
    QMovie* animation() const { return m_movie; }

    // After a failed save of the settings (g_SysConfig.saveFault()): a line on the terminal,
    // and a box over window where one is still up. The old settings file stays as it was.
    static void tellSettingsNotSaved(QWidget* window);

public slots:
    void onBtnStartClicked();
    void onBtnUpdateClicked();
    void onCheckBoxClicked();
    // Restarts the program from here: the main window and its restart code do not exist yet.
    // Settings that could not be saved are said, and the program is not restarted: the new
    // one would start with the old settings. The language chosen for it is dropped again.
    void ResetWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showLanguageMenu();
    QString currentLanguageName() const;

    Ui_StartDialog ui;
    int m_startFlag = 0;
    QMovie* m_movie = nullptr;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QMenu* m_languageMenu = nullptr;
};
