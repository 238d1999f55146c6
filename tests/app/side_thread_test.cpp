// A SideThread does its work, is joined, and is left free to run on every core the process may
// use, whether the process has several cores or one.
#include "app/qt/side_thread.h"

#include <QTest>

#include <pthread.h>
#include <sched.h>

#include <atomic>

using namespace tamsel;

namespace {

cpu_set_t allowed_cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

/// The cores the thread running this may use, as the work sees them.
cpu_set_t own_cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    pthread_getaffinity_np(pthread_self(), sizeof set, &set);
    return set;
}

} // namespace

class SideThreadTest : public QObject {
    Q_OBJECT

  private slots:
    void doesItsWorkAndIsJoined() {
        int done = 0;
        {
            SideThread a([&done] { done += 1; });
            QVERIFY(a.joinable());
            a.join();
            QVERIFY(!a.joinable());
            QCOMPARE(done, 1);
            SideThread b([&done] { done += 10; });
            a = std::move(b); // a was joined; b's thread is a's now
            QVERIFY(!b.joinable());
        } // and is joined here
        QCOMPARE(done, 11);
    }

    // Queued on another core, it may then run on any of the process's cores again.
    void isNotLeftOnOneCore() {
        const cpu_set_t process = allowed_cores();
        cpu_set_t seen;
        SideThread([&seen] { seen = own_cores(); }).join();
        QVERIFY(CPU_EQUAL(&seen, &process));
    }

    // With one core to use, the thread runs there.
    void runsWithOneCore() {
        const cpu_set_t process = allowed_cores();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
        std::atomic<bool> ran{false};
        cpu_set_t seen;
        SideThread([&] {
            seen = own_cores();
            ran = true;
        }).join();
        sched_setaffinity(0, sizeof process, &process);
        QVERIFY(ran);
        QVERIFY(CPU_EQUAL(&seen, &one));
    }
};

QTEST_APPLESS_MAIN(SideThreadTest)

#include "side_thread_test.moc"
