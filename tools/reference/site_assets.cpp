/*
 * Holds the two fixed texts that the site writer copies unchanged into style.css and search.js.
 * The style sheet targets the markup that site.cpp emits: the sticky header with its search box
 * and #results list, section.entry, pre.signature, nav.contents, .module and .commands. The script
 * runs once on load. It needs the page's #search input, its #results list, the body's data-root
 * attribute and the global VORN_SEARCH array from search-index.js, which must load before it.
 * Everything it shows is built with textContent, and links are the root prefix plus each item's
 * URL.
 */
#include "tools/reference/site_assets.h"

namespace site {

// #results:empty hides the drop-down whenever the script clears the list. The header's z-index
// keeps the results above the page's content while it scrolls under the sticky header.
const char styleSheet[] = R"CSS(body { margin: 0; font: 16px/1.5 sans-serif; color: #1d1f24; background: #fdfdfc; }
header { display: flex; flex-wrap: wrap; align-items: center; gap: 1.2em; padding: 0.6em 1.5em;
         background: #22303f; color: #fff; position: sticky; top: 0; z-index: 1; }
header a { color: #e8eef5; text-decoration: none; }
header a:hover { text-decoration: underline; }
header .home { font-weight: bold; font-size: 1.15em; }
header nav { display: flex; gap: 1em; }
.search { position: relative; margin-left: auto; }
#search { width: 22em; max-width: 60vw; padding: 0.3em 0.5em; font-size: 1em; border: 0; border-radius: 3px; }
#results { position: absolute; right: 0; margin: 0.2em 0 0; padding: 0; list-style: none; width: 34em;
           max-width: 90vw; max-height: 70vh; overflow-y: auto; background: #fff; color: #1d1f24;
           box-shadow: 0 4px 14px rgba(0, 0, 0, 0.25); }
#results:empty { display: none; }
#results li { padding: 0.35em 0.7em; border-bottom: 1px solid #e6e8eb; }
#results li.selected { background: #e7f0fa; }
#results a { color: #124b86; font-weight: bold; }
#results .kind { float: right; color: #7a818a; font-size: 0.85em; }
#results .detail { display: block; color: #4c535c; font-size: 0.9em; }
main { max-width: 52em; margin: 0 auto; padding: 1em 1.5em 4em; }
a { color: #124b86; }
code { font-family: "DejaVu Sans Mono", monospace; font-size: 0.92em; background: #eef1f4; padding: 0 0.2em; border-radius: 2px; }
pre { background: #f1f3f5; padding: 0.7em 1em; overflow-x: auto; border-radius: 3px; }
pre code { background: none; padding: 0; }
pre.signature { background: #e7f0fa; font-weight: bold; }
table { border-collapse: collapse; margin: 0.8em 0; }
th, td { border: 1px solid #d3d7dc; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
th { background: #eef1f4; }
h1, h2, h3 { line-height: 1.25; }
h2 { margin-top: 2em; border-bottom: 1px solid #d3d7dc; }
section.entry { margin: 1.8em 0; }
section.entry h3 { margin-bottom: 0.3em; }
section.entry h3 a { color: inherit; text-decoration: none; }
nav.contents { font-size: 0.92em; background: #f6f7f8; padding: 0.2em 1em; border-left: 3px solid #22303f; }
.module { color: #7a818a; font-weight: normal; font-size: 0.85em; }
.commands { font-size: 0.92em; }
)CSS";

// The query is trimmed and lowercased. rank gives 0 for an exact title, 1 for a title prefix, 2
// for a title containing the query, 3 for a match in signature or description, and -1 for no
// match. For example, "draw" ranks DrawImage 1. Results sort by rank, then command, topic,
// section, page, then index order, and are capped at 60. selected is -1 until an arrow key moves
// it. Enter with nothing selected follows the first result. Escape or a click clears the box and
// the list. In ?q=, '+' becomes a space before decoding.
const char searchScript[] = R"JS((function () {
  var root = document.body.getAttribute('data-root') || '';
  var box = document.getElementById('search');
  var list = document.getElementById('results');
  var shown = [];
  var selected = -1;

  function rank(item, query) {
    var title = item.t.toLowerCase();
    if (title === query) return 0;
    if (title.indexOf(query) === 0) return 1;
    if (title.indexOf(query) >= 0) return 2;
    if ((item.s + ' ' + item.d).toLowerCase().indexOf(query) >= 0) return 3;
    return -1;
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text) e.textContent = text;
    return e;
  }

  function select(index) {
    if (selected >= 0 && list.children[selected]) list.children[selected].className = '';
    selected = index;
    if (selected >= 0 && list.children[selected]) list.children[selected].className = 'selected';
  }

  function search(text) {
    var query = text.trim().toLowerCase();
    list.innerHTML = '';
    shown = [];
    selected = -1;
    if (!query) return;
    var found = [];
    for (var i = 0; i < VORN_SEARCH.length; i++) {
      var r = rank(VORN_SEARCH[i], query);
      if (r >= 0) found.push({ rank: r, order: i, item: VORN_SEARCH[i] });
    }
    var kinds = { command: 0, topic: 1, section: 2, page: 3 };
    found.sort(function (a, b) { return a.rank - b.rank || kinds[a.item.k] - kinds[b.item.k] || a.order - b.order; });
    found = found.slice(0, 60);
    if (!found.length) {
      list.appendChild(element('li', '', 'Nothing found for "' + text.trim() + '"'));
      return;
    }
    for (var j = 0; j < found.length; j++) {
      var item = found[j].item;
      var li = element('li');
      li.appendChild(element('span', 'kind', item.k));
      var link = element('a', 'result', item.t);
      link.href = root + item.u;
      li.appendChild(link);
      if (item.s || item.d) li.appendChild(element('span', 'detail', item.s ? item.s + (item.d ? ' - ' + item.d : '') : item.d));
      list.appendChild(li);
      shown.push(link);
    }
  }

  box.addEventListener('input', function () { search(box.value); });
  box.addEventListener('keydown', function (event) {
    if (event.key === 'ArrowDown' && shown.length) { select(Math.min(selected + 1, shown.length - 1)); event.preventDefault(); }
    else if (event.key === 'ArrowUp' && shown.length) { select(Math.max(selected - 1, 0)); event.preventDefault(); }
    else if (event.key === 'Enter' && shown.length) { window.location.href = shown[Math.max(selected, 0)].href; }
    else if (event.key === 'Escape') { box.value = ''; search(''); }
  });
  list.addEventListener('click', function () { box.value = ''; search(''); });
  var asked = /[?&]q=([^&#]*)/.exec(window.location.search);
  if (asked) {
    box.value = decodeURIComponent(asked[1].replace(/\+/g, ' '));
    search(box.value);
  }
})();
)JS";

}  // namespace site
