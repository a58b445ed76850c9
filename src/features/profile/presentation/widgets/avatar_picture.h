#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QString>

class AppScope;

// The picture of a user's avatar, by the first rule that applies: the one picked on this
// machine, else the one at the user's avatar address, else none. Each picture is decoded once,
// cropped to a square at the size it is shown, not again on every change or paint.
class AvatarPicture : public QObject
{
    Q_OBJECT

public:
    // side: the logical size the picture is shown at.
    AvatarPicture(AppScope &scope, int side, QObject *parent);

    // The user's avatar address; empty when they have none.
    void setAvatarUrl(const QString &url);

    // The square picture; null when there is none or its bytes are no image.
    const QImage &image() const { return m_image; }

signals:
    void changed();

private:
    void choose();
    void show(const QByteArray &bytes);
    QCoro::Task<> load(QString url);

    AppScope &m_scope;
    int m_side;
    QString m_avatarUrl;
    // The address whose picture is shown or being loaded, to drop late answers.
    QString m_loadingUrl;
    QByteArray m_bytes;
    QImage m_image;
};
