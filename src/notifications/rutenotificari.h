#pragma once

#include <QObject>
#include <QVariant>

// The three in-process routes of a clicked notification. The notifications area emits them; the
// root view turns them into navigation while a signed-in user with a main folder sees it.
class RuteNotificari : public QObject
{
    Q_OBJECT

public:
    static RuteNotificari &comun();

signals:
    void deschideCalendar();
    // The object is the id of a notification-history entry (text).
    void deschideNotificare(const QVariant &obiect);
    // The object is the raw value of a section (text).
    void deschideSectiune(const QVariant &obiect);
};
