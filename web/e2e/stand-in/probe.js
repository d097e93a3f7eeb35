// Loads and does nothing: the browser test's probe of which origins the page's policy admits.
window.standInProbe = (window.standInProbe || 0) + 1;
