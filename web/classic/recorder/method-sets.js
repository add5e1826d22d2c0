// The 2D context's methods as the recorder sorts them.

export const DRAW_METHODS = new Set(['fillText', 'strokeText', 'drawImage', 'fillRect', 'strokeRect', 'clearRect', 'fill', 'stroke', 'putImageData', 'drawFocusIfNeeded']);
export const PATH_METHODS = new Set(['beginPath', 'closePath', 'moveTo', 'lineTo', 'bezierCurveTo', 'quadraticCurveTo', 'arc', 'arcTo', 'ellipse', 'rect', 'roundRect']);
export const STATE_METHODS = new Set(['save', 'restore', 'reset', 'scale', 'rotate', 'translate', 'transform', 'setTransform', 'resetTransform', 'clip', 'setLineDash', ...PATH_METHODS]);
export const QUERY_METHODS = new Set(['getTransform', 'getLineDash', 'isPointInPath', 'isPointInStroke', 'getContextAttributes', 'isContextLost', 'createLinearGradient', 'createRadialGradient', 'createConicGradient', 'createPattern', 'createImageData']);

/** Text and effect properties whose values enter memo keys. */
export const TRACKED = ['font', 'wordSpacing', 'letterSpacing', 'textAlign', 'textBaseline', 'direction', 'fontKerning', 'fontStretch', 'fontVariantCaps', 'textRendering', 'globalCompositeOperation', 'filter', 'shadowBlur', 'shadowOffsetX', 'shadowOffsetY', 'shadowColor', 'lineWidth', 'miterLimit'];
export const TEXT_TRACKED = ['font', 'wordSpacing', 'letterSpacing', 'textAlign', 'textBaseline', 'direction', 'fontKerning', 'fontStretch', 'fontVariantCaps', 'textRendering'];

/**
 * Every settable property and every method of the platform's 2D context.
 * @param {object} prototype CanvasRenderingContext2D.prototype
 */
export function contextMembers(prototype) {
  const properties = [];
  const methods = [];
  for (const name of Object.getOwnPropertyNames(prototype)) {
    const descriptor = Object.getOwnPropertyDescriptor(prototype, name);
    if (!descriptor || name === 'constructor') continue;
    if (descriptor.set) properties.push(name);
    else if (typeof descriptor.value === 'function') methods.push(name);
  }
  return { properties, methods };
}
