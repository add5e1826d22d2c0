/**
 * HTML written as text for the generated pages. Every text and every attribute value is
 * escaped; only what `tag` built goes in as it is.
 */

class Markup {
  /** @param {string} html */
  constructor(html) {
    this.html = html;
  }

  toString() {
    return this.html;
  }
}

const TEXT_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

/** @param {string} text */
export const escapeHtml = (text) => String(text).replace(/[&<>"']/g, (c) => TEXT_ESCAPES[c]);

const NAME = /^[a-z][a-z0-9-]*$/;
/** Elements that have no end tag. */
const VOID = new Set(['meta', 'link', 'img', 'input', 'br', 'source']);

/**
 * @typedef {Markup | string | number | null | undefined | false | Child[]} Child
 * @param {Child[]} children
 */
function childrenHtml(children) {
  let html = '';
  for (const child of children) {
    if (child === null || child === undefined || child === false) continue;
    if (Array.isArray(child)) html += childrenHtml(child);
    else html += child instanceof Markup ? child.html : escapeHtml(String(child));
  }
  return html;
}

/**
 * `tag("a", { href: "/", class: "x" }, "text", child)`; attributes with the value true are
 * written bare, with null, undefined or false left out.
 * @param {string} name
 * @param {Record<string, string | number | boolean | null | undefined>} [attributes]
 * @param {...Child} children
 */
export function tag(name, attributes = {}, ...children) {
  if (!NAME.test(name)) throw new TypeError(`bad element name ${JSON.stringify(name)}`);
  let html = `<${name}`;
  for (const [key, value] of Object.entries(attributes)) {
    if (!NAME.test(key)) throw new TypeError(`bad attribute name ${JSON.stringify(key)}`);
    if (value === null || value === undefined || value === false) continue;
    html += value === true ? ` ${key}` : ` ${key}="${escapeHtml(String(value))}"`;
  }
  html += '>';
  if (VOID.has(name)) {
    if (children.length > 0) throw new TypeError(`<${name}> takes no children`);
    return new Markup(html);
  }
  return new Markup(`${html}${childrenHtml(children)}</${name}>`);
}

/**
 * A whole document: the doctype, then the html element.
 * @param {Markup} html
 */
export const documentText = (html) => `<!doctype html>\n${html.html}\n`;
