#pragma once

namespace vesparo {

class PageRegistry;

// The user's documents at /home/documents.
void addDocumentsPages(PageRegistry &pages);

} // namespace vesparo
