// The style sheet and the search script every page of the site shares.
#pragma once

namespace site {

extern const char styleSheet[];
// Fills the results list under the search box from VORN_SEARCH (search-index.js) as the user types; a
// "?q=WORDS" in the page's address searches at once.
extern const char searchScript[];

}  // namespace site
