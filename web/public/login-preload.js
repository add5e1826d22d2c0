// Runs before the game's code: asks early for the sign-in painting and title of the Modern
// sign-in screen, so that they are there when the screen shows. Never fails.
(function () {
  try {
    var storage = null;
    try {
      storage = window.localStorage;
    } catch (blocked) {
      storage = null;
    }
    var mode = null;
    try {
      mode = storage ? storage.getItem('cv.ui') : null;
    } catch (blocked) {
      mode = null;
    }
    if (mode === 'classic' || mode === 'hybrid') return;
    if (mode === null && !navigator.webdriver && !matchMedia('(pointer: coarse)').matches) {
      // A new desktop player gets the Hybrid interface, which draws its own title.
      var returning = true;
      try {
        returning = false;
        for (var i = 0; i < storage.length; i++) {
          var key = storage.key(i);
          if (key && key.indexOf('cv.') === 0 && key !== 'cv.ui' && key.indexOf('cv.ui.') !== 0 && key.indexOf('cv.firstRun') !== 0) {
            returning = true;
          }
        }
      } catch (unlisted) {
        returning = true;
      }
      if (!returning) return;
    }
    var ratio = innerWidth / Math.max(1, innerHeight);
    var painting = ratio >= 2 ? '/art/login-bg-wide.webp' : ratio <= 0.75 ? '/art/login-bg-portrait.webp' : '/art/login-bg-desktop.webp';
    var title = innerWidth <= 600 ? '/art/login-logo-sm.webp' : '/art/login-logo.webp';
    [painting, title].forEach(function (href, index) {
      var link = document.createElement('link');
      link.rel = 'preload';
      link.as = 'image';
      link.type = 'image/webp';
      link.href = href;
      if (index === 0) link.setAttribute('fetchpriority', 'high');
      document.head.appendChild(link);
    });
  } catch (ignored) {
    // A preload is only a head start.
  }
})();
