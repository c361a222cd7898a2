#pragma once
// The wizard's messages and labels, as the user reads them.
#include "product/product_names.h"

namespace pages {

// 安装包已损坏\n请重新下载安装程序
constexpr wchar_t kInstallerDamaged[] =
    L"\u5b89\u88c5\u5305\u5df2\u635f\u574f\n\u8bf7\u91cd\u65b0\u4e0b\u8f7d\u5b89\u88c5\u7a0b\u5e8f";

// 您未选择同意许可协议\n请选择同意后才能安装
constexpr wchar_t kAgreementNotAccepted[] =
    L"\u60a8\u672a\u9009\u62e9\u540c\u610f\u8bb8\u53ef\u534f\u8bae\n\u8bf7\u9009\u62e9\u540c\u610f\u540e\u624d\u80fd\u5b89\u88c5";
// 安装路径不存在\n请设置安装路径 (main page)
constexpr wchar_t kMainDirMissing[] = L"\u5b89\u88c5\u8def\u5f84\u4e0d\u5b58\u5728\n\u8bf7\u8bbe\u7f6e\u5b89\u88c5\u8def\u5f84";
// 安装路径不存在\n请重新设置安装路径 (custom page)
constexpr wchar_t kCustomDirMissing[] =
    L"\u5b89\u88c5\u8def\u5f84\u4e0d\u5b58\u5728\n\u8bf7\u91cd\u65b0\u8bbe\u7f6e\u5b89\u88c5\u8def\u5f84";
// 该文件夹不能作为安装路径\n请选择其他安装路径 (both pages: a drive root, a system or profile folder)
constexpr wchar_t kFolderRefused[] = L"\u8be5\u6587\u4ef6\u5939\u4e0d\u80fd\u4f5c\u4e3a\u5b89\u88c5\u8def\u5f84\n"
                                      L"\u8bf7\u9009\u62e9\u5176\u4ed6\u5b89\u88c5\u8def\u5f84";
// 磁盘空间不够\n请选择其它安装路径\n确保磁盘有20M的空间 (main page; the threshold is 22 MB)
constexpr wchar_t kMainNoSpace[] = L"\u78c1\u76d8\u7a7a\u95f4\u4e0d\u591f\n\u8bf7\u9009\u62e9\u5176\u5b83\u5b89\u88c5\u8def\u5f84\n"
                                   L"\u786e\u4fdd\u78c1\u76d8\u670920M\u7684\u7a7a\u95f4";
// ... 42M ... (custom page, install button)
constexpr wchar_t kButtonNoSpace[] = L"\u78c1\u76d8\u7a7a\u95f4\u4e0d\u591f\n\u8bf7\u9009\u62e9\u5176\u5b83\u5b89\u88c5\u8def\u5f84\n"
                                     L"\u786e\u4fdd\u78c1\u76d8\u670942M\u7684\u7a7a\u95f4";
// ... 22M ... (custom page, Enter key)
constexpr wchar_t kEnterNoSpace[] = L"\u78c1\u76d8\u7a7a\u95f4\u4e0d\u591f\n\u8bf7\u9009\u62e9\u5176\u5b83\u5b89\u88c5\u8def\u5f84\n"
                                    L"\u786e\u4fdd\u78c1\u76d8\u670922M\u7684\u7a7a\u95f4";
// 文件夹已经存在\n是否覆盖原有内容
constexpr wchar_t kFolderExists[] = L"\u6587\u4ef6\u5939\u5df2\u7ecf\u5b58\u5728\n\u662f\u5426\u8986\u76d6\u539f\u6709\u5185\u5bb9";
// 安装路径存在非法字符串\n路径名称中不能包含以下字符\n/ : * ? " < > | (install button)
constexpr wchar_t kButtonIllegalCharacters[] =
    L"\u5b89\u88c5\u8def\u5f84\u5b58\u5728\u975e\u6cd5\u5b57\u7b26\u4e32\n"
    L"\u8def\u5f84\u540d\u79f0\u4e2d\u4e0d\u80fd\u5305\u542b\u4ee5\u4e0b\u5b57\u7b26\n/ : * ? \" < > |";
// ... 一下 ... (Enter key)
constexpr wchar_t kEnterIllegalCharacters[] =
    L"\u5b89\u88c5\u8def\u5f84\u5b58\u5728\u975e\u6cd5\u5b57\u7b26\u4e32\n"
    L"\u8def\u5f84\u540d\u79f0\u4e2d\u4e0d\u80fd\u5305\u542b\u4e00\u4e0b\u5b57\u7b26\n/ : * ? \" < > |";
// <ProductName>安装未完成\n请重新运行安装程序完成安装 (after a write that failed: never the finish notice)
constexpr wchar_t kInstallIncomplete[] = ZK_PRODUCT_NAME_W
    L"\u5b89\u88c5\u672a\u5b8c\u6210\n\u8bf7\u91cd\u65b0\u8fd0\u884c\u5b89\u88c5\u7a0b\u5e8f\u5b8c\u6210\u5b89\u88c5";
// <ProductName>安装程序已经在运行\n只能运行一个
constexpr wchar_t kAlreadyRunning[] =
    ZK_PRODUCT_NAME_W L"\u5b89\u88c5\u7a0b\u5e8f\u5df2\u7ecf\u5728\u8fd0\u884c\n\u53ea\u80fd\u8fd0\u884c\u4e00\u4e2a";

}  // namespace pages
