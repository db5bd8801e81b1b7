#pragma once

#include <QList>
#include <QListWidget>
#include <QString>

class QKeyEvent;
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
    int getMode() const { return runMode; }
    void setMode(int mode) { runMode = mode; }
    float getAxisOffset(int index) const;
    float jogStep() const;
    void jogMove();
    void bindJogButtons();
    void clickGripperButtons(bool on);

    const QList<XmlControler*>& getRows() const { return rows; }
    ToolContorl* getToolPanel() const { return toolPanel; }
    QString getPanelPath() const { return panelPath; }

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

    QList<XmlControler*> rows;
    float axisOffsets[6] = { 0, 0, 0, 0, 0, 0 };
    int runMode = 0;
    ToolContorl* toolPanel = nullptr;
    QString panelPath;
};
