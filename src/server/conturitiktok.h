#pragma once

#include <QUuid>
#include <qcoro/qcorotask.h>

namespace Conturi {

// Reads who the connected TikTok user is and stores it as "cont" in the TikTok record.
QCoro::Task<> citesteContTikTok(QUuid idSeif);

} // namespace Conturi
