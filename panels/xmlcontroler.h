#pragma once

#include "panels/fieldtext.h"
#include "panels/xmlcontrolitem.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class XmlPanel;

// One row of the jog panel: the controls of one "group" element of the panel file and the
// commands they send.
class XmlControler : public QWidget
{
    Q_OBJECT
public:
    explicit XmlControler(QWidget* parent = nullptr);
    ~XmlControler() override;

    void setOwner(XmlPanel* panel) { owner = panel; }
    XmlPanel* getOwner() const { return owner; }

    // The first control of this row with that pname, of any kind, or null.
    QWidget* findEdit(const QString& pname) const;

    QWidget* addLabel(XmlControlItem item, int width, int height);
    QWidget* addButton(XmlControlItem item, const QString& name, const QString& gcode, int width,
        int height);
    QWidget* addCheckBox(XmlControlItem item, const QString& checked, const QString& uncheck,
        int width, int height);
    // Items are (text, data) pairs.
    QWidget* addComboBox(XmlControlItem item, const QList<QPair<QString, QString>>& items,
        int width, int height);
    QWidget* addEdit(XmlControlItem item, const QString& gcode, int width, int height);
    QWidget* addSlider(XmlControlItem item, int width, int height);
    // Placement common to every kind; the record is stored under the widget.
    QWidget* addControl(XmlControlItem item, int width, int height);

    // An edit of this row as a number field: named after the row's label, limited by its
    // limits when it has them, else by its validator's range.
    FieldText::NumberField numberField(QLineEdit* edit) const;
    // The edit's text as a checked number; false after a warning that names the field.
    bool checkedNumber(QLineEdit* edit, QString* text, double* value = nullptr);

    // Sends a ";"-separated command list, one line per part.
    void sendCommands(const QString& text);
    // The pnames of the jog buttons ("x_inc" .. "c_dec").
    static bool isJogButton(const QString& pname);

    const QMap<QWidget*, XmlControlItem>& getControls() const { return controls; }

    // Cuts the row off before a reload: its controls stop reaching the device and its slots
    // return at once. The row is deleted once no slot of it (or of its controls) is running:
    // a reload may happen inside such a slot, for instance while a sent line's echo or a
    // made-up "ok" is delivered, or while a warning box runs its own event loop.
    void dispose();
    bool isRetired() const { return retired; }

    // The row that holds a widget (the widget itself, or one of its ancestors), or null.
    static XmlControler* rowOf(QObject* object);

    // Writes a field without its limit check: for a value the user never typed there.
    void showUnchecked(QLineEdit* edit, const QString& text);

    // Marks a row busy for the life of the guard; a row disposed meanwhile goes afterwards.
    class Busy
    {
    public:
        explicit Busy(XmlControler* row);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        XmlControler* m_row;
    };

public slots:
    void OnButtonClicked();
    void OnClickCheckBox();
    void onEditTextChanged(const QString& text);
    void onSliderChanged(int value);
    void onCurrentIndexChanged(const QString& qstrText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runTemplate(const QString& trimmed);
    void runItemButton(const XmlControlItem& item);
    void runCopy(const QString& trimmed, QWidget* button);
    void runSetPenHeight();
    void runZeroPosition(const QString& command);
    void runSlide(const QString& command, QWidget* button);

    QMap<QWidget*, XmlControlItem> controls;
    // The same widgets in file order, so that look-ups by pname find the first one written.
    QList<QWidget*> fileOrder;
    QHBoxLayout* layout = nullptr;
    XmlPanel* owner = nullptr;
    // The edit that saw the press of the Return or Enter key now held down.
    QPointer<QLineEdit> returnPressedOn;
    QLineEdit* m_unchecked = nullptr; // being written by showUnchecked()
    bool retired = false;
    int busy = 0;
    bool disposePending = false;
};
