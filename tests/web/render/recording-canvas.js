// A canvas whose 2D context records what is drawn, for the label painter's tests: text widths
// are 0.5 of the font size per character.

export function recordingCanvas(width = 960, height = 600) {
  const calls = [];
  const state = { font: '10px x', fillStyle: '', strokeStyle: '', globalAlpha: 1 };
  const sizeOf = (font) => Number(/(\d+)px/.exec(font)?.[1] ?? 10);
  const context = new Proxy(state, {
    get(target, name) {
      if (name === 'measureText') return (text) => ({ width: text.length * sizeOf(target.font) * 0.5 });
      if (name in target) return target[name];
      return (...args) => calls.push({ op: name, args, fillStyle: target.fillStyle, font: target.font, alpha: target.globalAlpha });
    },
    set(target, name, value) {
      target[name] = value;
      return true;
    },
  });
  return { width, height, style: { display: '' }, calls, getContext: () => context };
}
