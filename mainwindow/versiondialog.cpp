/*
 * Runs one version check at a time and turns its result into either silence or a modal prompt.
 * check() notes the running version, empties m_received and sends the request; the reply's signals
 * then fill that buffer and, at the end, pass it to isUpdateVersion(), which fills the labels and
 * opens the dialog when the server's version is newer. The two buttons reach their slots by object
 * name. m_currentVersion serves both the comparison and the updater's path, and m_server is the
 * base for both the version file and the archive address.
 */
#include "mainwindow/versiondialog.h"

#include "core/apppaths.h"
#include "core/launcher.h"
#include "core/webaddress.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QToolButton>

namespace {

// Reads one piece in base 10. Surrounding whitespace does no harm, so "3" followed by the version
// file's closing line break still gives 3; letters, a minus sign or a value too large for 32 bits
// give 0.
quint32 versionPiece(const QString& piece)
{
    bool ok = false;
    const quint32 value = piece.trimmed().toUInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

AppVersion AppVersion::fromText(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    AppVersion version;
    if (pieces.size() == 3 || pieces.size() == 2) {
        version.major = versionPiece(pieces.at(0));
        version.minor = versionPiece(pieces.at(1));
        if (pieces.size() == 3)
            version.patch = versionPiece(pieces.at(2));
    }
    return version;
}

// The first part that differs decides, compared as numbers: 1.10.0 is newer than 1.9.5 because 10
// > 9, although it sorts lower as text. Equal versions are not newer.
bool AppVersion::isNewerThan(const AppVersion& other) const
{
    if (major != other.major)
        return major > other.major;
    if (minor != other.minor)
        return minor > other.minor;
    return patch > other.patch;
}

void Ui_AppVersionDialog::setupUi(QDialog* AppVersionDialog)
{
    AppVersionDialog->setObjectName(QStringLiteral("AppVersionDialog"));
    AppVersionDialog->resize(375, 250);
    AppVersionDialog->setStyleSheet(QString());

    btnUpdate = new QToolButton(AppVersionDialog);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setGeometry(150, 200, 91, 41);
    btnClose = new QToolButton(AppVersionDialog);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(260, 200, 101, 41);
    label_1 = new QLabel(AppVersionDialog);
    label_1->setObjectName(QStringLiteral("label_1"));
    label_1->setGeometry(10, 10, 351, 51);
    label_2 = new QLabel(AppVersionDialog);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setGeometry(10, 100, 351, 51);
    labelCurrentVersion = new QLabel(AppVersionDialog);
    labelCurrentVersion->setObjectName(QStringLiteral("labelCurrentVersion"));
    labelCurrentVersion->setGeometry(191, 60, 171, 41);
    labelCurrentVersion->setLayoutDirection(Qt::RightToLeft);
    labelServerVersion = new QLabel(AppVersionDialog);
    labelServerVersion->setObjectName(QStringLiteral("labelServerVersion"));
    labelServerVersion->setGeometry(190, 150, 171, 41);
    labelServerVersion->setLayoutDirection(Qt::RightToLeft);
    // The server's text is shown as received; never let it be read as rich text.
    labelServerVersion->setTextFormat(Qt::PlainText);
    labelCurrentVersion->setTextFormat(Qt::PlainText);

    retranslateUi(AppVersionDialog);
    // Binds on_btnClose_clicked and on_btnUpdate_clicked to the buttons through the object names
    // set above, so a button and its slot must be renamed together and this call must come after
    // the names are set.
    QMetaObject::connectSlotsByName(AppVersionDialog);
}

// Also empties both version labels, so calling it again wipes what isUpdateVersion() wrote there.
void Ui_AppVersionDialog::retranslateUi(QDialog* AppVersionDialog)
{
    auto tr
        = [](const char* text) { return QCoreApplication::translate("AppVersionDialog", text); };
    AppVersionDialog->setWindowTitle(tr("Dialog"));
    btnUpdate->setText(tr("Update"));
    btnClose->setText(tr("Close"));
    label_1->setText(tr("Current program version:"));
    label_2->setText(tr("Latest program version:"));
    labelCurrentVersion->setText(QString());
    labelServerVersion->setText(QString());
}

AppVersionDialog::AppVersionDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_AppVersionDialog)
{
    ui->setupUi(this);
    m_network = new QNetworkAccessManager(this);
    m_server = webAddress(WebPage::UpdateServer, false);
}

// Frees just the struct of pointers; the widgets are children of the dialog and go with it.
AppVersionDialog::~AppVersionDialog() { delete ui; }

void AppVersionDialog::setServerAddress(const QUrl& base)
{
    // Only https: the version file decides whether the user is sent to an updater.
    if (!base.isValid() || base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return;
    m_server = base;
    // Without the closing slash, resolving a file name would replace the last folder: "/files"
    // would lead to "/version.txt" instead of "/files/version.txt".
    if (!m_server.path().endsWith(QLatin1Char('/')))
        m_server.setPath(m_server.path() + QLatin1Char('/'));
}

void AppVersionDialog::check(QString version)
{
    if (version.isEmpty())
        return;
    m_currentVersion = version;
    m_received.clear();

    // An earlier, unfinished check must not append to or judge this one's data.
    if (m_reply) {
        // Disconnecting comes before abort(), which itself emits the error and finished signals;
        // they would otherwise report a failed check and judge an empty buffer.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }

    QNetworkRequest request(m_server.resolved(QUrl(QStringLiteral("version.txt"))));
    // Redirects are followed, but not from https down to http.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &AppVersionDialog::onHttpReadyRead);
    connect(reply, &QNetworkReply::finished, this, &AppVersionDialog::onHttpFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &AppVersionDialog::onHttpError);
}

void AppVersionDialog::onHttpReadyRead()
{
    if (auto* reply = qobject_cast<QNetworkReply*>(sender()))
        m_received.append(reply->readAll());
}

void AppVersionDialog::onHttpFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    // Cleared before the result is judged, because isUpdateVersion() may stay in exec() and a
    // check started meanwhile must not treat this finished reply as still running.
    if (reply == m_reply)
        m_reply = nullptr;
    isUpdateVersion(QByteArray(m_received));
}

// Reports the failure and leaves the reply alone; freeing it is left to onHttpFinished(), which Qt
// normally calls after an error as well.
void AppVersionDialog::onHttpError(QNetworkReply::NetworkError error)
{
    qDebug() << "----htt get error" << error;
    emit appUpdateError(tr("Version check failed!"));
}

bool AppVersionDialog::parseVersionFile(
    const QByteArray& data, QString* versionText, AppVersion* version)
{
    if (data.isEmpty() || data.contains("vesion"))
        return false;
    // "version=1.2.3" splits into "version" and "1.2.3". The key must match exactly, and anything
    // after a second "=" is ignored.
    const QList<QByteArray> pieces = data.split('=');
    if (pieces.size() < 2 || pieces.at(0) != "version")
        return false;
    const QString text = QString::fromUtf8(pieces.at(1));
    // Just the count of pieces is tested here: "version=a.b.c" is accepted as 0.0.0, which is
    // newer than nothing.
    if (text.split(QLatin1Char('.'), Qt::KeepEmptyParts).size() != 3)
        return false;
    // Either output may be null, and neither is touched when parsing fails.
    if (versionText)
        *versionText = text;
    if (version)
        *version = AppVersion::fromText(text);
    return true;
}

void AppVersionDialog::isUpdateVersion(QByteArray versionfiledata)
{
    QString serverText;
    AppVersion server;
    if (!parseVersionFile(versionfiledata, &serverText, &server))
        return;

    ui->labelServerVersion->setText(serverText);
    ui->labelCurrentVersion->setText(m_currentVersion);
    // exec() blocks until the user closes the dialog. A running version that cannot be read counts
    // as 0.0.0, so any server version above that opens it.
    if (server.isNewerThan(AppVersion::fromText(m_currentVersion)))
        exec();
}

void AppVersionDialog::on_btnClose_clicked() { close(); }

void AppVersionDialog::on_btnUpdate_clicked()
{
    // The updater's folder carries the running version: for "1.2.3" it is "updateapp1.2.3" beside
    // the program.
    const QString updater
        = appDir() + QStringLiteral("/updateapp%1/UpdateRovana.exe").arg(m_currentVersion);
    if (!QFileInfo(updater).isFile()) {
        emit appUpdateError(tr("The upgrade program failed to start!"));
        close();
        return;
    }
    // The updater fetches and verifies the archive itself; it gets only our path and the address.
    startDetachedProcess(updater,
        QStringList { QCoreApplication::applicationFilePath(),
            m_server.resolved(QUrl(QStringLiteral("app.zip"))).toString() });
    emit startUpdateApp();
    close();
}
