#pragma once

#include <QWidget>

class XTopMainWidget;

// The onboarding overlay: lies over the whole main window, dims everything but the area the
// current guide step explains and holds the guide itself.
class XTopWidget : public QWidget {
    Q_OBJECT
public:
    explicit XTopWidget(QWidget* parent = nullptr);
    ~XTopWidget() override;

    // Sets the guide's "Do not remind again" box.
    void setChecked(bool checked);
    void setDoNotRemind(bool checked) { setChecked(checked); }

    XTopMainWidget* guide() const { return m_guide; }
    QWidget* topPanel() const { return m_top; }
    QWidget* leftPanel() const { return m_left; }
    QWidget* rightPanel() const { return m_right; }

signals:
    // The guide has just turned to this page index.
    void currentWidgetIndex(int index);
    // The guide has ended and the overlay is closed.
    void endTopWidget();

public slots:
    void onCloseClicked();
    void onCurrentTopWidgetIndex(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();

    XTopMainWidget* m_guide = nullptr;
    QWidget* m_top = nullptr;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
};

class QStackedWidget;
struct Ui_XTopMainWidget;

// The guide inside the overlay: a stack of explanation panels with Next, Previous and Skip.
class XTopMainWidget : public QWidget {
    Q_OBJECT
public:
    explicit XTopMainWidget(QWidget* parent = nullptr);
    ~XTopMainWidget() override;

    bool isChecked() const;
    void setChecked(bool checked);
    int currentIndex() const;

signals:
    // A Skip or End button was pressed.
    void endWindet();
    // A page was turned to.
    void currentWidgetIndex(int index);

public slots:
    void onBtnNext();
    void onBtnPrevious();
    void onBtnSkip();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void turnTo(int index);

    Ui_XTopMainWidget* ui;
};
