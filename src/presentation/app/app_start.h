#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <memory>

namespace vesparo {

class MyApp;
class SecureStore;
class SingleInstance;

// The start-up sequence after the application object exists: the registry, the state observer,
// the error hook, the application-wide repositories and state holders, then the root window. Shared by
// `main` and the end-to-end tests.
// `secureStore` replaces the platform keychain; `startLink` is the link the program was started with
// (`MyApp::openLink`), where the router starts.
QCoro::Task<std::unique_ptr<MyApp>> startApplication(std::shared_ptr<SecureStore> secureStore = nullptr,
                                                     QString startLink = {});

// Opens in `window` every link that a later start of the program hands over to `instance`.
void openHandedOverLinks(SingleInstance &instance, MyApp &window);

} // namespace vesparo
