#include "platform/json.h"

#include "platform/fisiere.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

void scrieSir(QByteArray &iesire, const QString &sir)
{
    iesire += '"';
    for (qsizetype i = 0; i < sir.size(); ++i) {
        const QChar c = sir.at(i);
        const char16_t u = c.unicode();
        // A character beyond the basic plane (emoji, flags) is two code units: encode them together.
        if (c.isHighSurrogate() && i + 1 < sir.size() && sir.at(i + 1).isLowSurrogate()) {
            iesire += sir.mid(i, 2).toUtf8();
            ++i;
            continue;
        }
        switch (u) {
        case '"': iesire += "\\\""; break;
        case '\\': iesire += "\\\\"; break;
        case '\n': iesire += "\\n"; break;
        case '\r': iesire += "\\r"; break;
        case '\t': iesire += "\\t"; break;
        case '\b': iesire += "\\b"; break;
        case '\f': iesire += "\\f"; break;
        default:
            if (u < 0x20) {
                iesire += "\\u00";
                iesire += QByteArray::number(u, 16).rightJustified(2, '0');
            } else {
                iesire += QString(c).toUtf8();
            }
        }
    }
    iesire += '"';
}

void indent(QByteArray &iesire, int nivel)
{
    iesire += QByteArray(nivel * 2, ' ');
}

void scrieValoare(QByteArray &iesire, const QJsonValue &v, int nivel)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        iesire += "null";
        break;
    case QJsonValue::Bool:
        iesire += v.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double: {
        const QCborValue cbor = QCborValue::fromJsonValue(v);
        if (cbor.isInteger()) {
            iesire += QByteArray::number(cbor.toInteger());
        } else {
            const double d = v.toDouble();
            if (!std::isfinite(d))
                iesire += "null";
            else
                iesire += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        }
        break;
    }
    case QJsonValue::String:
        scrieSir(iesire, v.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray lista = v.toArray();
        if (lista.isEmpty()) {
            iesire += "[]";
            break;
        }
        iesire += "[\n";
        for (qsizetype i = 0; i < lista.size(); ++i) {
            indent(iesire, nivel + 1);
            scrieValoare(iesire, lista.at(i), nivel + 1);
            iesire += i + 1 < lista.size() ? ",\n" : "\n";
        }
        indent(iesire, nivel);
        iesire += ']';
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject obiect = v.toObject();
        if (obiect.isEmpty()) {
            iesire += "{}";
            break;
        }
        QStringList chei = obiect.keys();
        std::sort(chei.begin(), chei.end());
        iesire += "{\n";
        for (qsizetype i = 0; i < chei.size(); ++i) {
            indent(iesire, nivel + 1);
            scrieSir(iesire, chei.at(i));
            iesire += " : ";
            scrieValoare(iesire, obiect.value(chei.at(i)), nivel + 1);
            iesire += i + 1 < chei.size() ? ",\n" : "\n";
        }
        indent(iesire, nivel);
        iesire += '}';
        break;
    }
    }
}

} // namespace

QByteArray Json::text(const QJsonValue &valoare)
{
    QByteArray iesire;
    scrieValoare(iesire, valoare, 0);
    iesire += '\n';
    return iesire;
}

void Json::scrie(const QString &cale, const QJsonValue &valoare, int mod)
{
    Fisiere::scrieAtomic(cale, text(valoare), mod);
}

std::optional<qint64> Json::intreg(const QJsonValue &valoare)
{
    if (!valoare.isDouble())
        return std::nullopt;
    // Two different fallbacks agree only when the value really is an integer.
    const qint64 a = valoare.toInteger(0);
    if (a != valoare.toInteger(1))
        return std::nullopt;
    return a;
}
