#pragma once

#include <QObject>

// Whether the main window stands locked behind the opening screen's PIN. Whatever could undo the
// lock from elsewhere (turning the PIN off, moving the main folder) is refused while it holds.
class StareBlocare : public QObject
{
    Q_OBJECT

public:
    static StareBlocare &instanta();

    bool blocat() const { return m_blocat; }
    void setBlocat(bool blocat);

signals:
    void blocatChanged(bool blocat);

private:
    StareBlocare() = default;
    bool m_blocat = false;
};
