#include "asteptaredetest.h"
#include "mediudetest.h"
#include "platform/film/infundal.h"

#include <QMap>
#include <QThread>
#include <memory>
#include <stdexcept>

// Work handed to a background thread and awaited from the window's.
class TestInFundal : public QObject
{
    Q_OBJECT

private slots:
    // The awaiting side holds the only reference to what came back: a large value it lets go of
    // later (off the window's thread, by moving it into another task) is not also kept by the
    // finished task and freed on the window's thread with it.
    void rezultatulAreUnSinguratPosesor()
    {
        auto lucrare = []() -> QCoro::Task<std::pair<long, bool>> {
            auto fa = [] {
                auto harta = std::make_shared<QMap<QString, QString>>();
                harta->insert(QStringLiteral("z01"), QStringLiteral("Cozonac cu nucă 🇷🇴"));
                return std::make_pair(harta, QThread::currentThread());
            };
            QCoro::Task<std::pair<std::shared_ptr<QMap<QString, QString>>, QThread *>> inCurs = Film::inFundal(std::move(fa));
            const auto [harta, fir] = co_await std::move(inCurs);
            co_return std::make_pair(harta.use_count(), fir != QThread::currentThread());
        };
        const auto [posesori, altFir] = asteapta(lucrare());
        QCOMPARE(posesori, 1L);
        QVERIFY(altFir);
    }

    void eroareaTreceNeschimbata()
    {
        auto lucrare = []() -> QCoro::Task<int> {
            auto fa = []() -> int { throw std::runtime_error("fișierul lipsește 👩‍🍳"); };
            QCoro::Task<int> inCurs = Film::inFundal(std::move(fa));
            co_return co_await std::move(inCurs);
        };
        try {
            asteapta(lucrare());
            QFAIL("the error was lost");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("fișierul lipsește 👩‍🍳"));
        }
    }
};

CORVALINA_TEST_MAIN(TestInFundal)
#include "tst_infundal.moc"
