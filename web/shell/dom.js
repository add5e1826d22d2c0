/**
 * The element builders every screen builds its DOM with. Text goes in as text nodes only, so
 * nothing a server sends can become markup.
 */

const SPEC = /^([A-Za-z0-9]+)((?:[.#][\w-]+)*)$/;
const PART = /([.#])([\w-]+)/g;

/** @param {unknown} value */
function isAttributes(value) {
  if (value === null || typeof value !== 'object') return false;
  const prototype = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}

/**
 * @param {Element} element
 * @param {Record<string, unknown>} attributes
 */
function applyAttributes(element, attributes) {
  for (const [key, value] of Object.entries(attributes)) {
    if (value === undefined || value === null || value === false) continue;
    if (key.startsWith('on') && typeof value === 'function') {
      element.addEventListener(key.slice(2), /** @type {EventListener} */ (value));
    } else if (key === 'class') {
      element.className = element.className ? `${element.className} ${value}` : String(value);
    } else {
      element.setAttribute(key, value === true ? '' : String(value));
    }
  }
}

/**
 * Appends children in order: null, undefined and false are skipped, numbers and texts become
 * text nodes, nodes are appended as they are.
 * @param {Node} parent
 * @param {...unknown} children
 */
export function appendChildren(parent, ...children) {
  for (const child of children) {
    if (child === null || child === undefined || child === false) continue;
    if (typeof child === 'number' || typeof child === 'string') {
      parent.appendChild(document.createTextNode(String(child)));
    } else {
      parent.appendChild(/** @type {Node} */ (child));
    }
  }
  return parent;
}

/**
 * `makeElement("div.card.wide#slot-2", { title: "x", onclick: f }, "text", child)`: a tag,
 * then classes (".name") and an id ("#name"); attributes applied in their own order; children
 * as `appendChildren` takes them. The attribute object may be left out.
 * @param {string} spec
 * @param {...unknown} rest
 * @returns {HTMLElement}
 */
export function makeElement(spec, ...rest) {
  const match = SPEC.exec(spec);
  if (!match) throw new TypeError(`makeElement: bad element spec ${JSON.stringify(spec)}`);
  const element = document.createElement(match[1]);
  const classes = [];
  for (const [, kind, name] of match[2].matchAll(PART)) {
    if (kind === '#') element.id = name;
    else classes.push(name);
  }
  if (classes.length > 0) element.className = classes.join(' ');
  if (isAttributes(rest[0])) applyAttributes(element, /** @type {Record<string, unknown>} */ (rest.shift()));
  appendChildren(element, ...rest);
  return element;
}

/**
 * Removes every child, first child first.
 * @param {Node} element
 */
export function clearChildren(element) {
  while (element.firstChild) element.removeChild(element.firstChild);
  return element;
}

/** @param {string} id */
export function byId(id) {
  return document.getElementById(id);
}
