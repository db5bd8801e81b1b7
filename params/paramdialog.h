#pragma once

#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <QObjectList>
#include <QString>

#include <functional>

#include "panels/fieldtext.h"
#include "params/firmwareupgrade.h"
#include "params/paramdialogform.h"

class QComboBox;
class QProcess;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The settings dialog: seven pages of the arm's and the controller box's firmware settings and
// the program's own (guide, language, machine family, developer mode, virtual robot). Fields are
// keyed by their tool tip; the device's replies fill them through OnDeviceSerialMessage.
class ParamDialog : public QDialog {
    Q_OBJECT
public:
    explicit ParamDialog(QWidget* parent = nullptr);
    ~ParamDialog() override;

    Ui_ParamDialog* form() { return &ui; }
    const QMap<QString, QWidget*>& keyMap() const { return paramWidgets; }

    // The value after key in a received line: blanks skipped, digits and points taken; with
    // neither, the rest of the line without its line end.
    static QString parseReplyNumber(const QString& key, const QString& line);
    // Makes text the combo box's current item, appending it when missing.
    static void selectComboText(const QString& text, QComboBox* combo);
    // The family boxes' entry (here and in the window's title bar) of the family this run is for.
    static QString runningFamilyEntry();
    // The family (6, 4 or 3) a family box's entry stands for.
    static int familyOfEntry(const QString& entry);
    // The language box shows the stored language and the two family boxes the running family
    // again, asking and sending nothing: after a change whose save was refused was dropped.
    void showRestartSettings();

signals:
    // A setting that needs a restart was stored: the owner restarts the program.
    void sigResetApp();
    // The calibration page sent joint axis (0 for J1) to angle: the jog panel shows it as its
    // own jogs' targets, before the next status report tells the arm's pose.
    void jointTargetSent(int axis, const QString& angle);
    void onBtnUpdateFirmware();
    void sigUpdateUseModbus();

public slots:
    void OnDeviceSerialMessage(int type, QString message);
    void onBtnBaseSaveClicked();
    void onComboxbaseRovana(int index);
    void onDebugIndexCurrent(int index);
    void onLanguageIndexChanged(int index);
    void onBtnRovanaSave();
    void onPageParamUpdateOrSave(QWidget* pPage, QString end, bool update);
    void onPageParamUpdateOrSave(QWidget* pPage, QString end);
    void onPageParamUpdateOrSave(QWidget* pPage);
    void onCancelSet();
    void onBtnLeftClicked();
    void initParamWidget(QWidget* pWidget);
    void updateCurrentNumber(QWidget* pPageWidget);
    void visibleAxisWidget(QObjectList list, int axis);
    void onBtnMoveRovanaClicked();
    void onLineeditMoveFinished();
    // Controller page, firmware upgrade and Virtual page.
    void onStackedWidgetCurrentChanged(int index);
    void onComboxBoxModeCurrentIndex(int index);
    void getCurrentControlParam();
    void onBtnControlUpdate();
    void onBtnRovanaHexUpdate();
    void onUpgradeOutput();
    void onUpgradeError();
    void onHexUpgradeError();
    void onBtnIOASave(bool save);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Visits the page's widget children in creation order, entering plain holders first.
    static void walkPage(QWidget* page, const std::function<void(QWidget*)>& visit);
    void applyDebugVisibility(int index);
    void setVersionLabels(const QString& text, bool arm);
    void closeUnlessUpgrading();
    void handleReceivedLine(const QString& line);
    void applyHomingMask(const QString& line);
    void applyKeyedLine(const QString& line);
    void setComboIndexes(const QStringList& parts, QComboBox* const combos[4]);
    void setupMotorPages();
    void saveMotorGroup(QLineEdit* const fields[7]);
    void setupCalibrationPage();
    void startCalibration();
    void finishCalibration();
    QLineEdit* moveFieldOf(const QObject* button) const;
    // Moves the field's joint to angle, the field's angle from now on, and tells the jog panel.
    void sendJointMove(QLineEdit* field, const QString& angle);
    void connectControllerPage();
    void saveControlBox();
    void connectUpgrade();
    void resetUpgradeArea();
    void setUpgradeMessage(const QString& text);
    void setUpgradeProgress(int value);
    void runFlasher(bool arm, const QString& file, const QString& port);
    QString failureReason(FirmwareUpgrade::FlasherEnd end, const QProcess& process, int limitMs) const;
    void onUpgradeOutputOf(QProcess& process);
    void onHexUpgradeOutputOf(QProcess& process);
    void takeUpgradeError(const QByteArray& piece);
    void connectVirtualPage();
    void onIOAEnableChanged();
    // Fields whose text becomes a number in a device line: their names and ranges.
    void setupNumberFields();
    bool isNumberField(const QLineEdit* edit) const { return numberSpecs.contains(edit); }
    FieldText::NumberField numberField(QLineEdit* edit) const;
    // The checked texts of the fields, in order; false (and nothing to send) after a warning.
    bool checkedTexts(const QList<QLineEdit*>& fields, QStringList* texts);

    Ui_ParamDialog ui;
    QMap<QString, QWidget*> paramWidgets;
    QString versionPrefix;
    QString notConnectedText;
    QMap<QWidget*, QString> currentNumbers;
    QStringList switchList;
    QStringList levelList;
    // Set by a firmware upgrade for its whole run: the port closes and reopens meanwhile, and the
    // dialog must stay open whichever page started it.
    bool upgradeInProgress = false;
    int hexMarks = 0; // progress marks of the arm flasher's run
    QByteArray upgradeErrorOutput; // the end of the running flasher's error output
    struct NumberSpec {
        QLabel* name; // the field's label
        QLabel* axis; // the axis letter beside it, or null
        FieldText::NumberRange range;
    };
    QMap<const QLineEdit*, NumberSpec> numberSpecs;
};
