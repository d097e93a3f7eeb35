// The game's news for the page around it (an Emscripten JS library): start-up and scene loads,
// raised as `dressupstatus` events on the window for web/page.js. It keeps no state.

mergeInto(LibraryManager.library, {
  // The order of app::PageEvent.
  dressup_page_status: function (event) {
    var names = ['started', 'loading', 'drawn', 'failed', 'start-failed'];
    window.dispatchEvent(new CustomEvent('dressupstatus', {detail: names[event]}));
  },
});
