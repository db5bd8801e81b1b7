#pragma once

#include <QByteArray>
#include <QDialog>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>

class QLabel;
class QNetworkAccessManager;
class QToolButton;

// The version dialog's form.
class Ui_AppVersionDialog {
public:
    QToolButton* btnUpdate;
    QToolButton* btnClose;
    QLabel* label_1;
    QLabel* label_2;
    QLabel* labelCurrentVersion;
    QLabel* labelServerVersion;

    void setupUi(QDialog* AppVersionDialog);
    void retranslateUi(QDialog* AppVersionDialog);
};

// A version number as major, minor and patch.
struct AppVersion {
    quint32 major = 0;
    quint32 minor = 0;
    quint32 patch = 0;

    // Three "."-separated pieces give all three numbers, two give major and minor with patch 0,
    // any other count gives 0.0.0. A piece that is not a decimal number counts as 0.
    static AppVersion fromText(const QString& text);
    bool isNewerThan(const AppVersion& other) const;
};

// Update check: fetches "version.txt" from the update server and, when the version in it is
// newer than the running one, shows both; "Update" hands over to the external updater.
// Nothing in the running program starts a check.
class AppVersionDialog : public QDialog {
    Q_OBJECT
public:
    explicit AppVersionDialog(QWidget* parent = nullptr);
    ~AppVersionDialog() override;

    // Starts one check against the running version text; an empty text sends nothing.
    void check(QString version);

    // The update server's folder address (https only); defaults to the configured one.
    void setServerAddress(const QUrl& base);
    QUrl serverAddress() const { return m_server; }

    // Parses a version file body; false when it does not follow "version=MAJOR.MINOR.PATCH".
    static bool parseVersionFile(const QByteArray& data, QString* versionText, AppVersion* version);

    const Ui_AppVersionDialog* form() const { return ui; }

signals:
    void startUpdateApp();
    void appUpdateError(QString qstrError);

public slots:
    void onHttpFinished();
    void onHttpReadyRead();
    void onHttpError(QNetworkReply::NetworkError error);
    void isUpdateVersion(QByteArray versionfiledata);
    void on_btnClose_clicked();
    void on_btnUpdate_clicked();

private:
    Ui_AppVersionDialog* ui;
    QString m_currentVersion;
    QByteArray m_received;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply; // the check in flight
    QUrl m_server;
};
