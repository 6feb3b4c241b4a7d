// The page's game pads: what the browser's pads hold, read as the desktop's back-ends report a pad, raw
// (PadDown, PadUp, PadAxis, PadGone; what they mean is the runtime's pad mapping). page.js makes one
// reader and calls its `read` whenever the program looks at its events and, while the program waits,
// every few milliseconds for as long as a pad is connected.
'use strict';

const QuorvexGamepads = (() => {
  // The buttons of the standard layout, by index, as the runtime's PadButton; axes 0 and 1 are the
  // left stick. A pad of another layout numbers its controls its own way: it is left alone.
  const buttonsOf = (N) => new Map([
    [0, N.PadButton.kPadA], [1, N.PadButton.kPadB], [2, N.PadButton.kPadX], [3, N.PadButton.kPadY],
    [9, N.PadButton.kPadStart], [12, N.PadButton.kPadUp], [13, N.PadButton.kPadDown], [14, N.PadButton.kPadLeft],
    [15, N.PadButton.kPadRight],
  ]);
  const axesOf = (N) => new Map([[0, N.PadAxis.kPadLeftStickX], [1, N.PadAxis.kPadLeftStickY]]);
  // A stick's position, -1 to 1, as the runtime's -32768 to 32767.
  const axisValue = (x) => Math.max(-32768, Math.min(32767, Math.round((Number(x) || 0) * 32767)));
  // A stick leaning this far (of 32767) counts as the player's, as a press does: the pad is in use.
  const leaning = 16384;

  // `post(event)` hands the page an event (window left for it to fill in); `used(pad)` says that the
  // pad `pad` pressed something; `gone(pad, wasInUse)` that a pad known here went away, after its
  // PadGone was posted.
  function reader({ numbers, post, used, gone }) {
    const { EventType } = numbers;
    const buttons = buttonsOf(numbers);
    const axes = axesOf(numbers);
    const known = new Map(); // pad index -> { buttons: Map(index -> pressed), axes: Map(index -> value) }
    let inUse = -1; // the pad that last pressed something
    let connected = 0; // pads the browser lists, counted at each of its connection events

    const list = () => {
      try {
        return navigator.getGamepads ? Array.from(navigator.getGamepads() || []) : [];
      } catch {
        return []; // a page the browser's policy keeps from pads
      }
    };

    // Posts what changed on each pad since the last read; a pad that went away lets go of all it held.
    function read() {
      if (!connected && !known.size) return; // nothing to read: no cost
      const seen = new Set();
      for (const pad of list()) {
        if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
        seen.add(pad.index);
        let state = known.get(pad.index);
        if (!state) known.set(pad.index, (state = { buttons: new Map(), axes: new Map() }));
        for (const [index, button] of buttons) {
          const pressed = Boolean(pad.buttons[index]?.pressed);
          if (pressed === (state.buttons.get(index) || false)) continue;
          state.buttons.set(index, pressed);
          post({ type: pressed ? EventType.PadDown : EventType.PadUp, pad: pad.index, button });
          if (pressed) {
            inUse = pad.index;
            used(pad.index);
          }
        }
        for (const [index, axis] of axes) {
          const value = axisValue(pad.axes[index]);
          if (value === (state.axes.get(index) || 0)) continue;
          state.axes.set(index, value);
          post({ type: EventType.PadAxis, pad: pad.index, button: axis, value });
          if (Math.abs(value) >= leaning) {
            inUse = pad.index;
            used(pad.index);
          }
        }
      }
      for (const index of [...known.keys()]) {
        if (seen.has(index)) continue;
        known.delete(index);
        post({ type: EventType.PadGone, pad: index });
        const wasInUse = index === inUse;
        if (wasInUse) inUse = -1;
        gone(index, wasInUse);
      }
    }

    // A pad that connects is read at once; one that goes is let go of at once. `changed()` is told after.
    const count = () => list().filter((pad) => pad && pad.connected).length;
    let changed = () => {};
    for (const name of ['gamepadconnected', 'gamepaddisconnected'])
      window.addEventListener(name, () => {
        connected = count();
        read();
        changed();
      });
    connected = count(); // a pad the browser showed the page before it loaded

    return { read, active: () => connected > 0 || known.size > 0, onChange: (tell) => { changed = tell; } };
  }

  return { reader };
})();
