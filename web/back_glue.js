// A second canvas off the page for a frame drawn a piece at a time (an Emscripten JS library):
// the game's drawing goes there while a piece is drawn (the browser paints it into the canvas's
// pixels at the end of that task), and the whole frame comes onto the page's canvas in one copy.

mergeInto(LibraryManager.library, {
  $Back: {
    canvas: null,
    ctx: null,
    front: null,  // the page's context while the drawing goes to the back canvas
  },

  // Drawing goes to the back canvas (made at the page canvas's size on first use, and again
  // when that changes) until dressup_back_end. Called unclipped.
  dressup_back_begin__deps: ['$Web', '$Back'],
  dressup_back_begin: function () {
    if (!Back.canvas) {
      Back.canvas = document.createElement('canvas');
    }
    if (Back.canvas.width !== Web.width || Back.canvas.height !== Web.height) {
      Back.canvas.width = Web.width;
      Back.canvas.height = Web.height;
      Back.ctx = Back.canvas.getContext('2d', {alpha: false});
    }
    Back.front = Web.ctx;
    Web.ctx = Back.ctx;
  },

  // Drawing goes to the page again.
  dressup_back_end__deps: ['$Web', '$Back'],
  dressup_back_end: function () {
    Web.ctx = Back.front;
    Back.front = null;
  },

  // The whole back canvas onto the page's. The back canvas stays for the next scene: making
  // one of a phone's size took some 60 ms of the first piece's task on the throttled phone.
  dressup_back_show__deps: ['$Web', '$Back'],
  dressup_back_show: function () {
    var ctx = Web.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.drawImage(Back.canvas, 0, 0);
  },
});
