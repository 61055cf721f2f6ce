// The memory budget of a batch, with fake work on six threads: what the
// works hold at once never passes the budget while more than one of them is
// at work, a work larger than the whole budget still runs, and works that
// grow in steps (the file, then its pixels) never wait for each other for
// ever.
#include <QTest>
#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/MemoryBudget.h"

using dw::cli::MemoryBudget;
using Steps = std::vector<std::uint64_t>;  // what one work holds in all, step by step
using Works = std::vector<Steps>;

Q_DECLARE_METATYPE(Works)

namespace {

constexpr std::uint64_t kBudget = 1000;

// What the fake works say they hold, as memory would be: taken once the
// budget grants it, freed before it is given back, so never more than the
// budget holds; and at work from a grant until the work asks for more.
class Recorder {
public:
    void grew(std::uint64_t& recorded, std::uint64_t now) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_held += now - recorded;
        recorded = now;
        ++m_atWork;
        m_most = std::max(m_most, m_held);
        if (m_held > kBudget && m_atWork > 1) ++m_overWithOthers;
    }
    void shrank(std::uint64_t& recorded, std::uint64_t now) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_held -= recorded - now;
        recorded = now;
    }
    void waits() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        --m_atWork;
    }
    void ends(std::uint64_t recorded) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_held -= recorded;
        --m_atWork;
    }
    std::uint64_t most() const { return m_most; }
    int overWithOthers() const { return m_overWithOthers; }

private:
    std::mutex m_mutex;
    std::uint64_t m_held = 0;
    std::uint64_t m_most = 0;
    int m_atWork = 0;
    int m_overWithOthers = 0;  // times past the budget while another work was at work
};

void RunWorks(const Works& works, MemoryBudget& budget, Recorder& recorder) {
    std::mutex claim;
    std::size_t next = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (;;) {
                std::size_t index = 0;
                {
                    const std::lock_guard<std::mutex> lock(claim);
                    if (next == works.size()) return;
                    index = next++;
                }
                MemoryBudget::Share share(budget);
                std::uint64_t recorded = 0;
                for (const std::uint64_t bytes : works[index]) {
                    if (bytes < recorded) {
                        recorder.shrank(recorded, bytes);
                        share.hold(bytes);
                    } else {
                        if (recorded > 0) recorder.waits();
                        share.hold(bytes);
                        recorder.grew(recorded, bytes);
                    }
                    std::this_thread::yield();  // some work, so that works overlap
                }
                recorder.ends(recorded);
            }
        });
    for (std::thread& thread : threads) thread.join();
}

}  // namespace

class MemoryBudgetTest : public QObject {
    Q_OBJECT

private slots:
    // A budget, not a count: shares that fit are held at once, by one
    // thread even; a smaller share gives the rest back.
    void sharesThatFitAreHeldAtOnce() {
        MemoryBudget budget(kBudget);
        MemoryBudget::Share a(budget);
        MemoryBudget::Share b(budget);
        MemoryBudget::Share c(budget);
        a.hold(600);
        b.hold(400);
        a.hold(100);
        c.hold(500);  // fits only once `a` gave 500 back
        QCOMPARE(a.bytes() + b.bytes() + c.bytes(), std::uint64_t{1000});
    }

    void worksStayWithinTheBudget_data() {
        QTest::addColumn<Works>("works");
        QTest::addColumn<bool>("inOneStep");  // then not even one work passes the budget
        Works equal(60, Steps{300});
        Works mixed;
        for (std::uint64_t i = 0; i < 90; ++i) mixed.push_back({1 + i * 97 % 700});
        Works stepped;  // the file, then the file and its pixels, then the conversion
        for (std::uint64_t i = 0; i < 90; ++i) stepped.push_back({20 + i * 31 % 200, 300 + i * 53 % 500, 250});
        Works withAGiant = mixed;
        withAGiant.insert(withAGiant.begin() + 40, Steps{2500});
        Works steppedGiant = stepped;
        steppedGiant.insert(steppedGiant.begin() + 40, Steps{100, 2500, 1800});
        QTest::newRow("equal works") << equal << true;
        QTest::newRow("mixed sizes") << mixed << true;
        QTest::newRow("grown in steps") << stepped << false;
        QTest::newRow("one larger than the budget") << withAGiant << true;
        QTest::newRow("grown in steps, one past the budget") << steppedGiant << false;
    }

    void worksStayWithinTheBudget() {
        QFETCH(Works, works);
        QFETCH(bool, inOneStep);
        MemoryBudget budget(kBudget);
        Recorder recorder;
        RunWorks(works, budget, recorder);
        QCOMPARE(recorder.overWithOthers(), 0);
        std::uint64_t largest = 0;
        for (const Steps& steps : works) largest = std::max(largest, *std::max_element(steps.begin(), steps.end()));
        if (inOneStep) QVERIFY(recorder.most() <= std::max(kBudget, largest));
    }
};

QTEST_GUILESS_MAIN(MemoryBudgetTest)
#include "test_memory_budget.moc"
