// The touch controls of the browser edition: Left, Right, Fire and Pause on the page's stage, beside
// the picture, never over it. Each finger on them holds the key of the control under it, as the keyboard
// holds that key: its press and release go through the page's one record of held keys (QuorvexPage
// pressKey, releaseKey), so nothing sticks and a release goes to the window that took the press. A
// finger sliding from one control to the next lets the first key go and holds the next; a finger
// lifted, cancelled or lost (the tab hidden, the page's blur) lets its key go.
'use strict';

(() => {
  const page = QuorvexPage;
  const N = page.keys;
  const stage = document.getElementById('stage');

  // Held Fire repeats as a held Space does on a keyboard: after half a second, 30 times a second (the
  // game launches a new missile at the first repeat after the last one has ended).
  const repeatDelay = 500;
  const repeatEvery = 33;

  function button(label, symbol, key) {
    const b = document.createElement('button');
    b.type = 'button';
    b.setAttribute('aria-label', label);
    b.textContent = symbol;
    if (key) b.dataset.key = key;
    return b;
  }
  const bar = document.createElement('div');
  bar.className = 'touch';
  const move = document.createElement('div');
  move.className = 'touch-move';
  move.append(button('Left', '\u25c0', N.vbKeyLeft), button('Right', '\u25b6', N.vbKeyRight));
  const menu = document.createElement('div');
  menu.className = 'touch-menu';
  // Four corners: the full screen's sign, drawn (the page's faces have no glyph for it).
  const screen = button('Full screen', '');
  screen.innerHTML = '<svg viewBox="0 0 16 16" width="16" height="16" aria-hidden="true" fill="none" ' +
    'stroke="currentColor" stroke-width="2"><path d="M1 6V1h5M10 1h5v5M15 10v5h-5M6 15H1v-5"/></svg>';
  menu.append(button('Pause', 'II', N.vbKeyP), screen);
  const fire = document.createElement('div');
  fire.className = 'touch-fire';
  fire.append(button('Fire', '\u25cf', N.vbKeySpace));
  bar.append(move, menu, fire);
  stage.append(bar);

  const fingers = new Map(); // pointer id -> { key, repeat }: the control it holds (key 0: none)
  const holder = (id) => `finger ${id}`;

  function hold(id, key) {
    const finger = fingers.get(id);
    if (!finger || finger.key === key) return;
    if (finger.key) page.releaseKey(finger.key, holder(id));
    clearTimeout(finger.repeat);
    finger.key = key;
    showHeld();
    if (!key) return;
    page.pressKey(key, holder(id));
    if (key === N.vbKeySpace) {
      const again = () => {
        if (page.repeatKey(key, holder(id))) finger.repeat = setTimeout(again, repeatEvery);
      };
      finger.repeat = setTimeout(again, repeatDelay);
    }
  }
  // A control held by a finger looks pressed.
  function showHeld() {
    const held = new Set([...fingers.values()].map((finger) => finger.key));
    for (const b of bar.querySelectorAll('[data-key]')) b.classList.toggle('held', held.has(Number(b.dataset.key)));
  }
  function lift(id) {
    hold(id, 0);
    fingers.delete(id);
    showHeld();
  }
  const keyAt = (target) => Number(target?.closest?.('.touch [data-key]')?.dataset.key || 0);

  // Any touch shows the controls; a key or a pad hides them (page.js).
  document.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') page.inputSeen('touch');
  }, true);
  bar.addEventListener('pointerdown', (e) => {
    const key = keyAt(e.target);
    if (!key) return;
    // No mouse events follow (no focus taken from the game), and the finger is not held by the button
    // it came down on; where it goes is looked up from its place (elementFromPoint) as it moves.
    e.preventDefault();
    e.target.releasePointerCapture?.(e.pointerId);
    fingers.set(e.pointerId, { key: 0, repeat: 0 });
    hold(e.pointerId, key);
  });
  document.addEventListener('pointermove', (e) => {
    if (fingers.has(e.pointerId)) hold(e.pointerId, keyAt(document.elementFromPoint(e.clientX, e.clientY)));
  });
  for (const type of ['pointerup', 'pointercancel']) document.addEventListener(type, (e) => lift(e.pointerId));
  const liftAll = () => {
    for (const id of [...fingers.keys()]) lift(id);
  };
  window.addEventListener('blur', liftAll);
  document.addEventListener('visibilitychange', () => document.hidden && liftAll());
  // Hidden controls hold nothing.
  new MutationObserver(() => {
    if (!document.documentElement.classList.contains('touching')) liftAll();
  }).observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });

  // The controls are the page's: a long press shows no menu, and the full screen's button keeps no focus.
  bar.addEventListener('contextmenu', (e) => e.preventDefault());
  screen.addEventListener('mousedown', (e) => e.preventDefault());
  screen.addEventListener('click', () => page.toggleFullScreen());
})();
