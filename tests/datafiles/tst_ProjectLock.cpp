// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "datafiles/ProjectLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class tst_ProjectLock : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString project() const { return m_dir.filePath("site.abp"); }

    // A child that takes the lock, says so through a pipe and waits to be killed.
    pid_t holdInChild()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return -1;
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(fds[0]);
            ProjectLock lock(project(), 0);
            const char c = lock.isLocked() ? 'y' : 'n';
            (void)::write(fds[1], &c, 1);
            for (;;)
                pause();
        }
        ::close(fds[1]);
        char c = 0;
        (void)::read(fds[0], &c, 1);
        ::close(fds[0]);
        return c == 'y' ? pid : -1;
    }

private slots:
    void initTestCase() { QVERIFY(testfiles::writeFile(project(), "project")); }

    // Another process holds it: a short wait, then busy with the message; once that process is
    // killed the kernel has let go and the lock is had at once.
    void anotherProcessHoldsIt()
    {
        const pid_t pid = holdInChild();
        QVERIFY(pid > 0);
        QVERIFY(QFile::exists(ProjectLock::lockPath(project())));
        {
            QElapsedTimer t;
            t.start();
            const ProjectLock lock(project(), 300);
            QVERIFY(!lock.isLocked());
            QVERIFY(lock.isBusy());
            QVERIFY(lock.problem().startsWith(QStringLiteral("工程文件正被另一程序修改")));
            QVERIFY(t.elapsed() >= 300);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        {
            const ProjectLock lock(project(), 0);
            QVERIFY(lock.isLocked());
        }
        // Let go: the lock file goes with it.
        QVERIFY(!QFile::exists(ProjectLock::lockPath(project())));
        QCOMPARE(testfiles::readFile(project()), QByteArray("project"));
    }

    // An operation that calls another shares its lock, and the file stays until the outer one ends.
    void nestedLocksShare()
    {
        const ProjectLock outer(project(), 0);
        QVERIFY(outer.isLocked());
        {
            const ProjectLock inner(project(), 0);
            QVERIFY(inner.isLocked());
        }
        QVERIFY(QFile::exists(ProjectLock::lockPath(project())));
    }

    // Two threads of one program exclude each other as two programs do; only the same thread
    // shares.
    void threadsExcludeEachOther()
    {
        QSemaphore held, done;
        bool otherHasIt = false;
        std::thread other([&] {
            const ProjectLock lock(project(), 0);
            otherHasIt = lock.isLocked();
            held.release();
            done.acquire();
        });
        held.acquire();
        bool mineWhileHeld = true, busy = false;
        {
            const ProjectLock lock(project(), 100);
            mineWhileHeld = lock.isLocked();
            busy = lock.isBusy();
        }
        done.release();
        other.join();
        QVERIFY(otherHasIt);
        QVERIFY(!mineWhileHeld);
        QVERIFY(busy);
        const ProjectLock lock(project(), 0);
        QVERIFY(lock.isLocked());
    }

    // A thread waiting for a project another program holds does not hold up the lock of another
    // project: that lock is had at once, and the waiter gets its own as soon as the holder dies.
    void aWaitDoesNotBlockOtherProjects()
    {
        const pid_t pid = holdInChild();
        QVERIFY(pid > 0);
        QSemaphore waiting;
        bool gotIt = false;
        std::thread waiter([&] {
            waiting.release();
            const ProjectLock lock(project(), 30000);
            gotIt = lock.isLocked();
        });
        waiting.acquire();
        QThread::msleep(50); // the waiter is in its wait now
        {
            const ProjectLock other(m_dir.filePath("other.abp"), 0);
            QVERIFY(other.isLocked());
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        waiter.join();
        QVERIFY(gotIt);
    }

    // A link planted as the lock file is never followed: no file appears where it points.
    void plantedLinkIsRefused()
    {
        const QString target = m_dir.filePath("outside-target");
        QVERIFY(QFile::link(target, ProjectLock::lockPath(project())));
        const ProjectLock lock(project(), 0);
        QVERIFY(!lock.isLocked());
        QVERIFY(!lock.isBusy());
        QVERIFY(!lock.problem().isEmpty());
        QVERIFY(!QFile::exists(target));
        QVERIFY(QFile::remove(ProjectLock::lockPath(project())));
    }
};

QTEST_GUILESS_MAIN(tst_ProjectLock)
#include "tst_ProjectLock.moc"
