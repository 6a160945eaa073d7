#pragma once

#include "model/campanie.h"
#include "model/retea.h"

#include <QMap>
#include <QString>

// The one text a post sends to one network, whichever way it leaves (publishing now, the server,
// the publish window, the draft's preview): the network's own variant of title, text and hashtags
// where it sets one (an empty text counts as set), the title only on Facebook and only when
// `cuTitlu`, each part trimmed, empty parts dropped, the rest separated by one blank line.
QString compuneTextRetea(Retea retea, const QString &titlu, const QString &text, const QString &hashtaguri,
                         const QMap<Retea, VariantaText> &variante, bool cuTitlu);
