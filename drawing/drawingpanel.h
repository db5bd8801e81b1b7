#pragma once

#include "panels/fieldtext.h"

#include <QFont>
#include <QString>
#include <QWidget>

class GraphicsView;
class QListWidgetItem;
class QMenu;
class XmlPanel;
struct Ui_drawingpanel;

// The drawing and engraving page: the canvas with its tool strip, the sample pictures, text
// entry and the pen-height jog.
class drawingpanel : public QWidget {
    Q_OBJECT
public:
    explicit drawingpanel(QWidget* parent = nullptr);
    ~drawingpanel() override;

    GraphicsView* graphicsView() const { return m_view; }
    void setXmlPanel(XmlPanel* panel);
    XmlPanel* xmlPanel() const { return m_xmlPanel; }
    Ui_drawingpanel* form() const { return ui; }
    QMenu* shapeMenu() const { return m_shapeMenu; }

    void stopDrawing();
    // "nc" files are engraving programs, anything else a drawing file.
    void openFile(QString path);
    bool isRunning() const;

    // The text after the last "." (the whole path without one).
    static QString fileSuffix(const QString& path);

public slots:
    void OnButtonStopClicked();
    void OnButtonOpen();
    void OnButtonSave();
    void OnButtonClearClicked();
    void OnButtonRunClicked();
    void OnButtonEditClicked();
    void OnButtonDrawClicked();
    void OnButtonInsertClicked();
    void OnButtonDeleteClicked();
    void OnBtnAddTextClicked();
    void changedFont(QFont f);
    void OnSigDrawingState(bool bDrawing);
    void On_listWidgetItem(QListWidgetItem* item);
    void onPenHeightChanged();
    void onBtnBoldClicked();
    void onBtnUnderlineClicked();
    void onBtnItalicClicked();
    void updateDrawRect();
    void onUpdateZnumber(QString number);
    void onLineEditZnumberChanged(QString text);
    void onbtnZDownClicked();
    void onbtnZUpClicked();
    void moveRovanaZ();
    void onBtnSetPenHeightClicked();
    void onBtnPageClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setVisible(bool visible) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadSamples();
    // Inserts the picture on the canvas, or says why it was not.
    void insertPicture(const QString& path);
    // A warning with the reason a file was not opened; nothing for an empty reason.
    void showFault(const QString& fault);
    void stepZ(double delta);
    FieldText::NumberField zField() const;
    // Why a file did not open, or else how many of its lines were skipped.
    void tellOpened(const QString& fault, int skipped);
    void setFontAttribute(void (QFont::*set)(bool), bool on);

    Ui_drawingpanel* ui = nullptr;
    GraphicsView* m_view = nullptr;
    XmlPanel* m_xmlPanel = nullptr;
    bool m_penHeightChanged = false; // kept for the jog panel's signal; nothing reads it
    // Return or Enter went down on the Z field: its release there moves the pen. A release
    // whose press went elsewhere (the Return that closed a message box) moves nothing.
    bool m_returnPressedOnZ = false;
    QMenu* m_shapeMenu = nullptr;
};
