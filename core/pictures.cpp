#include "core/pictures.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QMovie>

namespace {

// Starts the movie when its label is shown and stops it when the label is hidden; the label
// gets these events also when a page or window around it is shown or hidden.
class PlayWhileVisible : public QObject {
public:
    PlayWhileVisible(QLabel* label, QMovie* movie)
        : QObject(movie)
        , m_movie(movie)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Q_UNUSED(watched)
        if (event->type() == QEvent::Show)
            m_movie->start();
        else if (event->type() == QEvent::Hide)
            m_movie->stop();
        return false;
    }

private:
    QMovie* m_movie;
};

} // namespace

namespace Pictures {

QIcon icon(const QString& path)
{
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(path);
    if (it == icons.constEnd())
        it = icons.insert(path, QIcon(path));
    return it.value();
}

void playWhileVisible(QLabel* label, QMovie* movie)
{
    label->setMovie(movie);
    new PlayWhileVisible(label, movie);
    if (label->isVisible())
        movie->start();
}

} // namespace Pictures
