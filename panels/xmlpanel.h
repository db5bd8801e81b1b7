#pragma once

#include <QList>
#include <QListWidget>
#include <QString>

class QKeyEvent;
class QLineEdit;
class ToolContorl;
class XmlControler;

// The jog panel: a list of rows built from the machine's panel file (Angle.xml in joint mode,
// Cartesian.xml in Cartesian mode). Holds the pose fields and sends absolute jog moves.
class XmlPanel : public QListWidget
{
    Q_OBJECT
public:
    explicit XmlPanel(QWidget* parent = nullptr);
    ~XmlPanel() override;

    void loadPanelFile(const QString& path);
    void clearPanel();
    void resetPositionEdits();

    // The control with this pname in the first row that has one, or null.
    QWidget* findEdit(const QString& key) const;
    QString getValue(const QString& key) const;
    void setValue(const QString& key, const QString& text);
    // Another page sent joint axis (0 for J1) to angle: in joint mode its field shows it, as
    // after a jog of the panel's own, until a status report tells the pose.
    void showJointTarget(int axis, const QString& angle);
    int getMode() const { return runMode; }
    void setMode(int mode) { runMode = mode; }
    float getAxisOffset(int index) const;
    float jogStep() const;
    // Sends the move to the pose of the six fields, when each of them holds a number of its
    // range (a field that the panel lacks counts 0); otherwise warns and sends nothing.
    void jogMove();
    // A field's number moved by delta, then the move there (jog buttons, the wheel). The field
    // shows its new number only once the whole move has passed its checks: a refused jog
    // leaves every field as it was, so no later move carries a step that was not sent.
    void stepAndJog(QLineEdit* field, double delta);
    // The number of a field by key, 0 for a field that the panel lacks; false after a warning
    // when the field holds no number of its range.
    bool checkedValue(const QString& key, double* value);
    void bindJogButtons();
    void clickGripperButtons(bool on);

    const QList<XmlControler*>& getRows() const { return rows; }
    ToolContorl* getToolPanel() const { return toolPanel; }
    QString getPanelPath() const { return panelPath; }
    // Entries of the last loaded file that were skipped because a value of theirs is no number
    // of its range: the reset offsets (all 0 then), or one control (an edit stays, empty and
    // without limits; any other control is left out). The program log names each.
    int skippedEntries() const { return skipped; }

    // The number text after key in a settings line such as "$134=150.000".
    static QString extractSettingValue(const QString& line, const QString& key);

    // Jog keys: also called by the main window for key releases it forwards.
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void penHeightChanged();
    void updateZNumber(QString qstrNumber);
    void updateToolName(int index);

public slots:
    void onSerialMessage(int type, QString message);
    void Onx_decClicked();
    void Onx_incClicked();
    void Ony_decClicked();
    void Ony_incClicked();
    void Onz_decClicked();
    void Onz_incClicked();
    void Ona_decClicked();
    void Ona_incClicked();
    void Onb_decClicked();
    void Onb_incClicked();
    void Onc_decClicked();
    void Onc_incClicked();

private:
    static QString translateText(const char* text);
    void jogAxis(int axis, double sign);
    void keyJog(int axis, double sign);
    bool checkedStep(double* step);
    // The field's number moved by delta as the field would show it; false after a warning.
    bool steppedValue(QLineEdit* field, double delta, QString* next);
    // The move line to the pose of the six fields, where stepped (when given) counts with
    // steppedText, the text it is about to show; false after a warning that names the field.
    bool moveLine(
        QString* line, const QLineEdit* stepped = nullptr, const QString& steppedText = QString());
    bool checkedValue(
        const QString& key, double* value, const QLineEdit* stepped, const QString& steppedText);

    QList<XmlControler*> rows;
    float axisOffsets[6] = { 0, 0, 0, 0, 0, 0 };
    int runMode = 0;
    ToolContorl* toolPanel = nullptr;
    QString panelPath;
    int skipped = 0;
};
