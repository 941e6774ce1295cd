// The cases page with 10,000 cases, offscreen: one character typed into the search field, and a change of
// the sort order, each from the input event to the list's viewport painted again. The cases come from
// the local service in-process, through the real gateway, session and state holders.
//     cmake --preset bench && cmake --build --preset bench --target cases_screen_benchmark
//     build/bench/benchmarks/cases_screen_benchmark
#include "bloc/case_list/case_list_bloc.h"
#include "cases/generated_cases.h"
#include "core/app_config.h"
#include "core/clock.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/secure_store.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/api_provider_impl.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/services/dio_service.h"
#include "data/services/error_handling_service.h"
#include "data/services/log_service.h"
#include "data/services/phone_validation_service.h"
#include "di/app_services.h"
#include "local_service.h"
#include "presentation/app/app_pages.h"
#include "presentation/app/app_route_context.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/home/cases/case_list_header_area.h"
#include "presentation/home/cases/case_list_model.h"
#include "presentation/home/cases/case_list_view.h"
#include "presentation/home/cases/cases_screen.h"
#include "presentation/home/cases/cases_screen_desktop.h"
#include "presentation/home/cases/cases_screen_mobile.h"
#include "presentation/home/cases/filter_bar_desktop.h"
#include "presentation/home/cases/filter_bar_mobile.h"
#include "route/app_router.h"
#include "store/demo_seed.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The whole list, seeded cases included. The waits below compare row counts with it to tell that
// no filter is narrowing the list.
constexpr int kCases = 10'000;

// Keeps the session's secrets in memory for the life of the object, so a run neither reads nor
// changes the secure storage of the machine. None of its coroutines awaits anything.
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QByteArray>> read(QString key) override
    {
        const auto it = m_entries.constFind(key);
        // A key that was never written gives nullopt, which differs from a stored empty array.
        co_return it == m_entries.cend() ? std::nullopt : std::optional(*it);
    }
    QCoro::Task<> write(QString key, QByteArray value) override
    {
        m_entries.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        m_entries.remove(key);
        co_return;
    }

private:
    QHash<QString, QByteArray> m_entries;
};

// Runs the event loop until the condition holds, or returns false after the timeout. The condition
// is tested first, so one that already holds returns without processing events. The time is
// checked only between passes, so a slow event handler can overrun it.
bool spinUntil(const std::function<bool()> &done,
               std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout.count())
            return false;
        // At most about 5 ms of events per pass, so that the condition is tested again soon even
        // when events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Waits for a coroutine from ordinary code by running the event loop, which the network replies
// behind the task need in order to arrive. Returns the task's value or rethrows its exception
// here.
template <typename T> T finish(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr failure;
    // The lambda captures nothing: the task moves into the coroutine's own frame, and the results
    // go out through references to locals of the waiting function.
    auto run = [](QCoro::Task<T> t, std::optional<T> &out, std::exception_ptr &error) -> QCoro::Task<> {
        try {
            out = co_await std::move(t);
        } catch (...) {
            // Kept for the caller, since an exception left in the runner would not reach it:
            // nothing awaits the runner.
            error = std::current_exception();
        }
    };
    auto runner = run(std::move(task), value, failure);
    spinUntil([&] { return value.has_value() || failure; });
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*value);
}

// With no value to look for, a flag marks the end. It is set after the try block, so a failed task
// ends the wait just as a successful one does.
void finish(QCoro::Task<> task)
{
    bool done = false;
    std::exception_ptr failure;
    auto run = [](QCoro::Task<> t, bool &flag, std::exception_ptr &error) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            error = std::current_exception();
        }
        flag = true;
    };
    auto runner = run(std::move(task), done, failure);
    spinUntil([&] { return done; });
    if (failure)
        std::rethrow_exception(failure);
}

// The signed-in demo user with the application's holders, and the cases page in a window.
struct Bench {
    // Members are destroyed in reverse order: the window with its page goes before the router,
    // route context and scope it works with, and the service goes last. Keep that order when
    // adding members.
    local::LocalService service;
    QTemporaryDir dir;
    std::shared_ptr<AppScope> scope;
    std::unique_ptr<AppRouteContext> routeContext;
    std::unique_ptr<AppRouter> router;
    std::unique_ptr<QMainWindow> window;
    // Owned by the window through its parent widget; null until start() creates it.
    CasesScreen *screen = nullptr;

    // Builds everything in order of dependence: seeded service, configuration, services, sign-in,
    // scope, router, window. Returns false when the seed is refused, the service does not start or
    // the full list does not arrive in time; a failed sign-in throws instead.
    bool start()
    {
        QJsonObject seed = local::demoSeed();
        // The demo user already lists 5 cases.
        local::addGeneratedCases(seed, kCases - 5);
        if (const auto error = service.loadSeed(seed)) {
            std::fprintf(stderr, "seed: %s\n", qPrintable(*error));
            return false;
        }
        if (service.start(0) == 0)
            return false;
        AppConfig config;
        config.pointAtService(service.rootUrl());
        // Must come before the fromConfig calls below, which read this instance for the service's
        // address. The address itself is read only after the service has started.
        AppConfig::setInstance(config);

        const auto clock = Clock::system();
        auto log = std::make_shared<LogService>();
        auto errors = std::make_shared<ErrorHandlingService>();
        auto preferences = std::make_shared<SharedPreferencesProvider>(
            std::make_unique<QSettings>(dir.filePath(u"prefs.ini"_s), QSettings::IniFormat), log, clock);
        auto provider = std::make_shared<FirebaseProvider>(
            std::make_shared<SecureStorageProvider>(std::make_shared<MemorySecureStore>()), preferences, log,
            IdentitySettings::fromConfig(AppConfig::instance()), clock);
        // Finished before the provider is handed to the network layer and used for signing in.
        finish(provider->init());
        auto dio = std::make_shared<DioService>(log, clock);
        dio->initDios(provider, DioSettings::fromConfig(AppConfig::instance()));
        auto api =
            std::make_shared<ApiProviderImpl>(dio, ApiSettings::fromConfig(AppConfig::instance()), clock);
        auto phoneValidation = std::make_shared<PhoneValidationService>(api, clock);

        const auto &demo = local::demoAccount();
        // The second step needs the session info returned by the first. Signing in completes
        // before the case list is requested.
        const QString sessionInfo = finish(provider->sendPhoneVerificationCode(demo.phone));
        finish(provider->signInWithPhoneNumberRest(demo.smsCode, sessionInfo));

        scope = std::make_shared<AppScope>(AppServices{.clock = clock,
                                                       .logService = log,
                                                       .errorHandlingService = errors,
                                                       .sharedPreferencesProvider = preferences,
                                                       .firebaseProvider = provider,
                                                       .phoneValidationService = phoneValidation,
                                                       .apiProvider = api,
                                                       .pageImageSource = nullptr});
        // The context refers to the scope and the router to the context, so they are created in
        // this order.
        routeContext = std::make_unique<AppRouteContext>(*scope);
        router = std::make_unique<AppRouter>(appPages().routes(), *routeContext);

        kMyLightTheme.apply();
        window = std::make_unique<QMainWindow>();
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        window->setCentralWidget(page);
        window->resize(1280, 800);
        window->show();
        // Adding it to the layout below gives it to the page, and so to the window, which deletes
        // it.
        screen = new CasesScreen(makeCasesScreenContext(*scope, *router));
        layout->addWidget(screen);
        scope->caseListBloc()->add(case_list::LoadCaseListEvent{});
        // A loaded state alone is not enough: it may still be loading or hold fewer cases. The
        // state is fetched again on each pass, because events processed in between can replace it.
        return spinUntil([&] {
            const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&scope->caseListBloc()->state());
            return loaded && !loaded->loading && loaded->cases.size() == kCases;
        });
    }

    // Looked up on each call, because a change of width can switch between the desktop and the
    // mobile layout. Don't keep the pointer across a resize; the same holds for search().
    CaseListView *list() const
    {
        return screen->desktop() ? screen->desktop()->list() : screen->mobile()->list();
    }
    QLineEdit *search() const
    {
        return screen->desktop() ? screen->desktop()->filterBar()->searchField()
                                 : screen->mobile()->filterBar()->searchField();
    }
    // Waits in three steps: for the layout that suits the width, for all rows in that layout's
    // list, then for the events still pending. A width equal to kNarrowBelow counts as wide. The
    // search must be empty beforehand, or the row count cannot reach kCases.
    void resize(int width)
    {
        window->resize(width, 800);
        spinUntil([&] { return screen->isNarrow() == (width < CasesScreen::kNarrowBelow); });
        spinUntil([&] { return list()->caseModel()->rowCount() == kCases; });
        QCoreApplication::processEvents();
    }
};

// Benchmark functions receive only their state, so they reach the running application through this
// pointer. main sets it before they run.
Bench *bench = nullptr;

// Runs `input`, waits for the list's rows to change, then paints the viewport; the time of all three.
double timeToRepaint(const std::function<void()> &input)
{
    auto *list = bench->list();
    bool reset = false;
    // Declared after `reset`, so it is destroyed first and takes the connection with it; later
    // resets cannot write to a dead variable.
    QObject context;
    QObject::connect(list->caseModel(), &QAbstractItemModel::modelReset, &context, [&] { reset = true; });
    const auto start = std::chrono::steady_clock::now();
    input();
    // Polls without sleeping, so no waiting interval is added to the result. Only a model reset
    // ends the loop: `input` must cause one, as inserted rows or changed data would not do.
    while (!reset)
        QCoreApplication::processEvents();
    // Paints before returning, whereas update() would only schedule the paint and leave it out of
    // the time.
    list->viewport()->repaint();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

// Times one keystroke per iteration, starting each time from `before`. The typed character must
// exist in Latin-1, as the key click takes a plain char.
void typeOneCharacter(benchmark::State &state, int width, const QString &before, QChar typed)
{
    bench->resize(width);
    auto *field = bench->search();
    for (auto _ : state) {
        // Untimed: the text before the keystroke.
        field->setText(before);
        // Compares with the state's own count rather than a fixed number, since how many cases
        // match `before` depends on the generated names.
        spinUntil([&] {
            const auto *loaded =
                std::get_if<case_list::CaseListLoadedState>(&bench->scope->caseListBloc()->state());
            return loaded && bench->list()->caseModel()->rowCount() == loaded->cases.size();
        });
        QCoreApplication::processEvents();
        const qsizetype shownBefore = bench->list()->caseModel()->rowCount();
        state.SetIterationTime(timeToRepaint([&] { QTest::keyClick(field, typed.toLatin1()); }));
        // Both counters are overwritten in each iteration; the report shows the values of the last
        // one.
        state.counters["rows before"] = double(shownBefore);
        state.counters["rows after"] = double(bench->list()->caseModel()->rowCount());
    }
    // The next benchmark starts with resize(), which waits for the full list, so the filter has to
    // be gone by then.
    field->clear();
    spinUntil([&] { return bench->list()->caseModel()->rowCount() == kCases; });
}

void BM_TypeFirstCharacterDesktop(benchmark::State &state) { typeOneCharacter(state, 1280, QString(), u'a'); }
// setText leaves the cursor at the end, so the key turns "a" into "an" and narrows a list that is
// already filtered.
void BM_TypeSecondCharacterDesktop(benchmark::State &state) { typeOneCharacter(state, 1280, u"a"_s, u'n'); }
void BM_TypeFirstCharacterNarrow(benchmark::State &state) { typeOneCharacter(state, 400, QString(), u'a'); }

// Uses the desktop header directly, which is why the window is made wide first.
void changeSort(benchmark::State &state, CaseListSortingType key)
{
    bench->resize(1280);
    auto *header = bench->screen->desktop()->header();
    // The casts give both branches one type, as the conditional operator needs.
    QWidget *button = key == CaseListSortingType::name ? static_cast<QWidget *>(header->nameButton())
                                                       : static_cast<QWidget *>(header->dateButton());
    // Scrolled half-way, where the rows shown change with any new order.
    auto *bar = bench->list()->verticalScrollBar();
    // Read after the resize has waited for all rows, so that the maximum reflects the full list.
    bar->setValue(bar->maximum() / 2);
    for (auto _ : state) {
        // Each press flips the direction: every iteration is a new order.
        state.SetIterationTime(timeToRepaint([&] { QTest::mouseClick(button, Qt::LeftButton); }));
    }
}

void BM_SortByNameDesktop(benchmark::State &state) { changeSort(state, CaseListSortingType::name); }
void BM_SortByDateDesktop(benchmark::State &state) { changeSort(state, CaseListSortingType::date); }

// Manual time reports only what SetIterationTime was given and leaves out resetting the field
// between keystrokes. The fixed count keeps the library from choosing one by the measured time
// alone, which would repeat the untimed part many times over.
BENCHMARK(BM_TypeFirstCharacterDesktop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TypeSecondCharacterDesktop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TypeFirstCharacterNarrow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SortByNameDesktop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SortByDateDesktop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
} // namespace vesparo

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which picks the platform plugin. A value
    // already in the environment wins, so the window can also be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Created after the application and so destroyed before it, as widgets must not outlive
    // QApplication.
    vesparo::Bench bench;
    vesparo::bench = &bench;
    if (!bench.start()) {
        std::fprintf(stderr, "could not load 10,000 cases\n");
        return 1;
    }
    // Runs after the cases have loaded, so start-up is in no measurement; it also means benchmark
    // flags are read only then.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vesparo::bench = nullptr;
    return 0;
}
